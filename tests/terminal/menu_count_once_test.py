"""Counting once with the menu, as a sysop uses it: a menu started without
/I in a folder kept with /I runs with /I; Esc, Ctrl-C and signals end the
menu's wait for a folder another run holds; a name shown as assigned is in
PELTRANO.LST whatever happens at the next prompt."""
import fcntl
import os
import signal
import subprocess

from menu_terminal import Terminal, check, list_file, run

CALLER_LOG = (
    "12-22-26 10:00 1 BOB (BERLIN)\r\n"
    "      Message Left: MAIN BOARD (#1)\r\n"
    "      Message Left: FIDO #5\r\n"
    "12-22-26 10:20 1 Off Normally\r\n"
)
BOB_ONCE = b'"MAIN BOARD"," 1"\r\n"FIDO"," 1"\r\n'
WAITING = "Another Peltrano is working in this folder; waiting .."
NOT_DONE = "Not done: another Peltrano is still working in this folder."


def headless_run(binary, folder, *arguments):
    environment = dict(os.environ)
    environment.setdefault("ASAN_OPTIONS", "verify_asan_link_order=0")
    return subprocess.run([binary, "/F=PCBOARD.DAT"] + list(arguments), cwd=folder.path, env=environment,
                          stdin=subprocess.DEVNULL, capture_output=True, timeout=30)


def hold_the_folder(folder):
    holder = os.open(os.path.join(folder.path, "PELTRANO.LCK"), os.O_RDONLY | os.O_CREAT, 0o666)
    fcntl.flock(holder, fcntl.LOCK_EX)
    return holder


def choose_execute(term):
    term.key("down", "down", "down", "down", "down", "enter")


def enter_a_name(term, name):
    """Item 1 from the main menu: the name typed and confirmed."""
    term.key("enter")
    term.wait_for("Enter User Name ? ", row=23)
    term.type(name)
    term.key("enter")
    term.wait_for("Is this correct [Y/n] ?")
    term.type("y")


def a_menu_without_i_executes_with_i_in_a_folder_kept_with_i(binary, build_dir, folder):
    folder.write("PELTRANO.LST", list_file(["BOB"]))
    folder.write("PELTRANO.DAT", "12-01-2026\r\n 0 \r\n 0 \r\n 0 \r\n")
    folder.write("CALLER", CALLER_LOG)
    first = headless_run(binary, folder, "/I")
    check(first.returncode == 0, "the /I run: %r" % first.stderr)
    check(folder.read("PELTRANO.001") == BOB_ONCE, "counted by the /I run")
    # The README's menu recipe: /M without /I, then "Execute this program now".
    term = Terminal(binary, folder, arguments=("/M",))
    try:
        term.wait_for("Execute this program now", row=10)
        term.wait_for("|  1", row=23)
        choose_execute(term)
        status = term.wait_exit(timeout=20)
        check(status == 0, "exit status %s" % status, term)
        check("counts each caller-log line once" in term.text().replace("\n", ""), "the note", term)
    finally:
        term.close()
    check(folder.read("PELTRANO.001") == BOB_ONCE, "not counted twice: %r" % folder.read("PELTRANO.001"))
    check(folder.read("PELTRANO.CNF") == BOB_ONCE, "totals not doubled: %r" % folder.read("PELTRANO.CNF"))


def esc_ends_the_menus_wait_and_the_action_is_not_done(binary, build_dir, folder):
    folder.write("PELTRANO.LST", list_file(["BOB"]))
    folder.write("PELTRANO.DAT", "12-01-2026\r\n 0 \r\n 0 \r\n 0 \r\n")
    folder.write("CALLER", CALLER_LOG)
    term = Terminal(binary, folder)
    holder = None
    try:
        term.wait_for("|  1", row=23)
        holder = hold_the_folder(folder)
        # A name: its save waits for the folder; Esc gives it up.
        enter_a_name(term, "carol")
        term.wait_for(WAITING, row=23)
        term.key("esc")
        term.wait_for(NOT_DONE, row=23)
        term.wait_for("|  1", row=23)
        check(folder.read("PELTRANO.LST") == list_file(["BOB"]), "the list unchanged")
        # The run: Esc in its wait brings the menu back, the bar on its item.
        choose_execute(term)
        term.wait_for(WAITING, row=23)
        term.key("esc")
        term.wait_for(NOT_DONE, row=23)
        term.wait_for("|  1", row=23)
        check(not folder.exists("PELTRANO.RPT") and not folder.exists("PELTRANO.001"), "nothing counted")
        # A new start date: typed, then given up while it waits.
        dat = folder.read("PELTRANO.DAT")
        term.key("down", "enter")
        term.wait_for("[ PROCEED? Please Confirm ]", row=16)
        term.key("enter")
        term.wait_for("Enter Start Date <MM-DD-YEAR> ? ", row=23)
        term.type("01-01-2027")
        term.key("enter")
        term.wait_for(WAITING, row=23)
        term.key("esc")
        term.wait_for(NOT_DONE, row=23)
        term.wait_for("|  1", row=23)
        check(folder.read("PELTRANO.DAT") == dat, "the start date unchanged")
        # Once the folder is free, the run goes on as chosen.
        os.close(holder)
        holder = None
        term.key("up", "enter")
        status = term.wait_exit(timeout=20)
        check(status == 0, "exit status %s" % status, term)
        check(folder.read("PELTRANO.001") == BOB_ONCE, "counted once the folder was free")
        check(b"12-01-2026" in folder.read("PELTRANO.RPT"), "the report's start date is the old one")
    finally:
        if holder is not None:
            os.close(holder)
        term.close()


def ctrl_c_and_signals_end_the_menus_wait_at_once(binary, build_dir, folder):
    folder.write("PELTRANO.LST", list_file(["BOB"]))
    folder.write("CALLER", CALLER_LOG)
    for how, status_wanted in (("ctrl-c", 130), (signal.SIGTERM, 143), (signal.SIGHUP, 129)):
        if folder.exists("PELTRANO.ERR"):
            os.remove(os.path.join(folder.path, "PELTRANO.ERR"))
        term = Terminal(binary, folder)
        holder = None
        try:
            term.wait_for("|  1", row=23)
            holder = hold_the_folder(folder)
            choose_execute(term)
            term.wait_for(WAITING, row=23)
            if how == "ctrl-c":
                term.send(b"\x03")
            else:
                term.kill(how)
            # Well within the wait's 60 seconds, with the folder still held.
            status = term.wait_exit(timeout=20)
            check(status == status_wanted, "%s: exit status %s" % (how, status), term)
            entry = folder.read("PELTRANO.ERR")
            check(b"Peltrano Error %d at Program Line 900" % status_wanted in entry, "%s: entry %r" % (how, entry))
            check(not folder.exists("PELTRANO.RPT") and not folder.exists("PELTRANO.001"), "nothing counted")
        finally:
            if holder is not None:
                os.close(holder)
            term.close()


def a_name_shown_as_assigned_is_kept_whatever_comes_at_the_next_prompt(binary, build_dir, folder):
    for end, status_wanted in ((signal.SIGHUP, 129), (signal.SIGTERM, 143)):
        folder.write("PELTRANO.LST", list_file(["BOB"]))
        term = Terminal(binary, folder)
        try:
            term.wait_for("|  1", row=23)
            enter_a_name(term, "carol")
            term.wait_for("CAROL assigned number 002", row=23)
            term.wait_for("| Enter more? [Y/N]", row=23)
            # The terminal goes away (SIGHUP), or systemd stops the session.
            term.kill(end)
            status = term.wait_exit(timeout=10)
            check(status == status_wanted, "exit status %s" % status, term)
        finally:
            term.close()
        check(folder.read("PELTRANO.LST") == list_file(["BOB", "CAROL"]),
              "after %s: %r" % (end, folder.read("PELTRANO.LST")))
        check(folder.read("PELTRANO.BAK") == list_file(["BOB"]), "the backup is the list before")


run([a_menu_without_i_executes_with_i_in_a_folder_kept_with_i, esc_ends_the_menus_wait_and_the_action_is_not_done,
     ctrl_c_and_signals_end_the_menus_wait_at_once,
     a_name_shown_as_assigned_is_kept_whatever_comes_at_the_next_prompt])
