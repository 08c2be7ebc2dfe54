"""Signals in the middle of a menu dialog, as a sysop or the system sends
them: the program ends with 128 + n, says so in PELTRANO.ERR, loses nothing
and hands the terminal back in its normal mode. And Ctrl+C typed in the DOS
shell belongs to the shell: the menu goes on afterwards."""
import os
import signal

from menu_terminal import KEYS, Terminal, check, list_file, run
from term_harness import Terminal as HarnessTerminal

NAMES = ["ALICE", "BOB"]


def in_a_shell(binary, folder):
    """peltrano /M run by a shell that outlives it and then shows the exit
    status and the terminal's modes."""
    script = 'trap "true" INT; "$0" /F=PCBOARD.DAT /M; echo "status=$?"; stty -a'
    env = dict(os.environ)
    env.setdefault("ASAN_OPTIONS", "verify_asan_link_order=0")
    return HarnessTerminal(["/bin/sh", "-c", script, binary], env=env, cwd=folder.path)


def program_of(term):
    for _ in range(200):
        children = term.children()
        if children:
            return children[0]
        term.pump(0.05)
    raise AssertionError("the shell never started the program")


def signal_in_the_add_dialog(binary, build_dir, folder):
    for sig, status in ((signal.SIGTERM, 143), (signal.SIGINT, 130), (signal.SIGHUP, 129)):
        folder.write("PELTRANO.LST", list_file(NAMES))
        with in_a_shell(binary, folder) as term:
            program = program_of(term)
            term.wait_for("Enter a User Name into PELTRANO.LST")
            term.wait_for(lambda: "|  2" in term.row(23))
            term.send(KEYS["enter"])
            term.wait_for(lambda: "Enter User Name ? " in term.row(23))
            term.send(b"CARO")
            term.wait_for(lambda: "CARO" in term.row(23))
            if sig == signal.SIGINT:
                term.send(b"\x03")  # Ctrl+C, as the sysop types it
            else:
                term.kill(sig, program)
            term.wait_for("status=", timeout=10)
            term.wait_exit()
            text = term.text()
            check("status=%d" % status in text, "exit status after signal %d" % sig, term)
            check("Program Aborted; See PELTRANO.ERR for details." in text, "end line", term)
            check(" icanon" in text and " echo " in text and "-icanon" not in text and "-echo " not in text,
                  "terminal modes after signal %d" % sig, term)
            check(term.output.rfind(b"\x1b[?25h") > term.output.rfind(b"\x1b[?25l"), "cursor shown", term)
        check(folder.read("PELTRANO.LST") == list_file(NAMES), "list unchanged after signal %d" % sig)
        entry = folder.read("PELTRANO.ERR")
        check(b"Peltrano Error %d at Program Line 900" % status in entry, "error log %r" % entry)
        os.remove(os.path.join(folder.path, "PELTRANO.ERR"))


def ctrl_c_in_the_dos_shell(binary, build_dir, folder):
    # A command interpreter without job control (a batch-like program): the
    # terminal's Ctrl+C reaches everything in its process group.
    folder.write("SHELL.SH", "#!/bin/sh\necho in-the-shell\nsleep 20\n")
    os.chmod(os.path.join(folder.path, "SHELL.SH"), 0o755)
    folder.write("PELTRANO.LST", list_file(NAMES))
    # The real clock: the shell's child sleeps on it while Ctrl+C is typed.
    term = Terminal(binary, folder, env={"COMSPEC": os.path.join(folder.path, "SHELL.SH")}, real_clock=True)
    try:
        term.wait_for("Drop to DOS Shell", row=8)
        term.key("down", "down", "down", "enter")
        term.wait_for("in-the-shell")
        term.send(b"\x03")
        term.wait_for("Drop to DOS Shell", row=8)  # the menu is back
        status = term.quit_menu()
        check(status == 0, "exit status %s after Ctrl+C in the shell" % status, term)
        check(not folder.exists("PELTRANO.ERR"), "no error entry")
    finally:
        term.close()


run([signal_in_the_add_dialog, ctrl_c_in_the_dos_shell])
