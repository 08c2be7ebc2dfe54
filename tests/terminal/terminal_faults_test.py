"""Terminals the menu cannot use as it is: a terminal type it cannot drive
is refused clearly before any file is touched, and keys typed while the
terminal is too small to show the screen are dropped, not acted on later."""
import os
import pty
import subprocess

from menu_terminal import Terminal, check, list_file, pcboard_dat, run
from term_harness import Terminal as HarnessTerminal


def menu_refused_on_a_terminal_it_cannot_drive(binary, build_dir, folder):
    for term_type, problem in (("", "TERM is not set"),
                               ("dumb", "the terminal type 'dumb' cannot move the cursor"),
                               ("no-such-terminal", "the terminal type 'no-such-terminal' is not known here")):
        environment = dict(os.environ)
        environment.setdefault("ASAN_OPTIONS", "verify_asan_link_order=0")
        term = HarnessTerminal([binary, "/F=PCBOARD.DAT", "/M"], env=environment, cwd=folder.path, term=term_type)
        try:
            status = term.wait_exit()
            output = term.output.decode(errors="replace")
            check(status == 1, "exit status %r for TERM=%r" % (status, term_type))
            check("The menu (/M) cannot drive this terminal: " + problem in output.replace("\r\n", " "),
                  "the refusal for TERM=%r: %r" % (term_type, output))
            check("\x1b[" not in output, "no escape sequence sent to TERM=%r: %r" % (term_type, output))
            check(sorted(os.listdir(folder.path)) == ["PCBOARD.DAT"], "nothing written: %r" % os.listdir(folder.path))
        finally:
            term.close()


def keys_typed_while_too_small_are_dropped(binary, build_dir, folder):
    folder.write("PELTRANO.LST", list_file(["ALICE"]))
    term = Terminal(binary, folder)
    try:
        term.wait_for("|  1", row=23)
        term.resize(20, 60)
        term.wait_for("Please make it larger.")
        # Blind: Esc would open the quit dialog and Enter answer it "Yes".
        term.key("esc", "enter")
        term.pump(0.5)
        term.resize(25, 80)
        term.wait_for("Enter a User Name into PELTRANO.LST", row=5)
        term.settle()
        check(term._reap(block=False) is None, "the program is still running", term)
        check("QUIT?" not in term.text(), "no quit dialog from the blind keys", term)
        # Keys typed now act as usual.
        check(term.quit_menu() == 0, "exit status", term)
        check(folder.read("PELTRANO.LST") == list_file(["ALICE"]), "list unchanged")
    finally:
        term.close()


def menu_with_a_list_it_cannot_read(binary, build_dir, folder):
    """A sysop ran the menu as root under umask 077; now the BBS's account
    opens it: the list is root's, mode 600. Showing no names and going on would
    lose the old names from PELTRANO.LST and .BAK two adds later."""
    names = list_file(["ALICE", "BOB"])
    folder.write("PELTRANO.LST", names)
    argv_prefix = []
    if os.geteuid() == 0:
        if not os.path.exists("/usr/bin/setpriv"):
            print("skip  menu_with_a_list_it_cannot_read: root without setpriv")
            return
        os.chmod(folder.path, 0o777)
        for name in os.listdir(folder.path):
            if name != "PELTRANO.LST":
                os.chown(os.path.join(folder.path, name), 65534, 65534)
        os.chmod(os.path.join(folder.path, "PELTRANO.LST"), 0o600)
        argv_prefix = ["/usr/bin/setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"]
    else:
        os.chmod(os.path.join(folder.path, "PELTRANO.LST"), 0)
    environment = dict(os.environ)
    environment.setdefault("ASAN_OPTIONS", "verify_asan_link_order=0")
    term = HarnessTerminal(argv_prefix + [binary, "/F=PCBOARD.DAT", "/M"], env=environment, cwd=folder.path)
    try:
        # Keys for two adds, should the menu come up regardless.
        term.send(b"\rcarol\rYYdave\rYn")
        status = term.wait_exit()
        check(status == 1, "exit status %r" % status, term)
        check("Program Aborted; See PELTRANO.ERR for details." in term.text(), "the abort line", term)
        os.chmod(os.path.join(folder.path, "PELTRANO.LST"), 0o600)
        check(folder.read("PELTRANO.LST") == names, "the list as it was")
        check(not folder.exists("PELTRANO.BAK"), "no backup written")
        check(b"Peltrano Error 70 at Program Line 280 " in folder.read("PELTRANO.ERR"), "the entry")
    finally:
        term.close()


def list_view_border_after_esc(binary, build_dir, folder):
    folder.write("PELTRANO.LST", list_file(["USER %d" % i for i in range(1, 21)]))
    term = Terminal(binary, folder)
    try:
        term.wait_for("|  20", row=23)
        term.key("down", "enter")
        term.wait_for("[ESC] = Exit Window", row=19)
        term.key("esc")
        term.wait_for("[ Return = Exit ]", row=19)
        term.settle()
        bottom = term.row(19)[2:62]
        check(bottom == "\u2514\u2500[ Return = Exit ]" + "\u2500" * 40 + "\u2518", "bottom border %r" % bottom, term)
        term.key("enter")
        term.wait_for("View User Names in PELTRANO.LST", row=6)
    finally:
        term.close()


def bytes_of_a_file_in_a_message_never_act_on_the_terminal(binary, build_dir, folder):
    # A headless run (output into a pipe) whose error stream is a terminal:
    # item 30 of PCBOARD.DAT, printed in "... Unavailable.", holds an escape
    # sequence that would set the terminal's title.
    folder.write("PCBOARD.DAT", pcboard_dat("C:\\\x1b]0;owned\x07X"))
    master, slave = pty.openpty()
    environment = dict(os.environ, ASAN_OPTIONS="verify_asan_link_order=0")
    program = subprocess.run([binary, "/F=PCBOARD.DAT"], cwd=folder.path, env=environment, stdin=subprocess.DEVNULL,
                             stdout=subprocess.PIPE, stderr=slave, timeout=20)
    os.close(slave)
    shown = b""
    try:
        while True:
            chunk = os.read(master, 4096)
            if not chunk:
                break
            shown += chunk
    except OSError:  # EIO: nothing more to read
        pass
    os.close(master)
    check(program.returncode == 1, "exit status %r" % program.returncode)
    check(b"\x1b" not in shown and b"\x07" not in shown, "raw control bytes reached the terminal: %r" % shown)
    check("C:\\\u2190]0;owned\u2022X Unavailable.".encode() in shown, "the glyphs instead: %r" % shown)


run([menu_refused_on_a_terminal_it_cannot_drive, keys_typed_while_too_small_are_dropped,
     menu_with_a_list_it_cannot_read, list_view_border_after_esc,
     bytes_of_a_file_in_a_message_never_act_on_the_terminal])
