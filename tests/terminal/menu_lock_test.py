"""One writer at a time in a data folder, with the menu in a terminal: a
second menu is refused at once, a run while the menu sits idle runs, a run
during the menu's save waits for it, a run that finds the folder locked
says so on its status line, and a menu started with /I counts with /I."""
import fcntl
import os
import subprocess
import time

from menu_terminal import Terminal, check, list_file, run

CALLER_LOG = (
    "12-22-26 10:00 1 BOB (BERLIN)\r\n"
    "      Message Left: MAIN BOARD (#1)\r\n"
    "      Message Left: FIDO #5\r\n"
    "12-22-26 10:20 1 Off Normally\r\n"
)


def headless_run(binary, folder, *arguments):
    environment = dict(os.environ)
    environment.setdefault("ASAN_OPTIONS", "verify_asan_link_order=0")
    return subprocess.Popen([binary, "/F=PCBOARD.DAT"] + list(arguments), cwd=folder.path, env=environment,
                            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE)


def data_folder(folder):
    return os.path.realpath(folder.path)


def a_second_menu_is_refused_at_once(binary, build_dir, folder):
    folder.write("PELTRANO.LST", list_file(["BOB"]))
    first = Terminal(binary, folder)
    second = None
    try:
        first.wait_for("|  1", row=23)
        second = Terminal(binary, folder)
        status = second.wait_exit(timeout=5)
        check(status == 1, "second menu's exit status %s" % status, second)
        check("Another Peltrano menu is open in %s." % data_folder(folder) in second.text(), "refusal", second)
        check(not folder.exists("PELTRANO.ERR"), "no error-log entry")
        # The first menu goes on as before.
        first.key("esc", "enter")
        check(first.wait_exit() == 0, "first menu's exit status", first)
    finally:
        first.close()
        if second:
            second.close()


def a_run_while_the_menu_sits_idle_runs(binary, build_dir, folder):
    folder.write("PELTRANO.LST", list_file(["BOB"]))
    folder.write("PELTRANO.DAT", "12-01-2026\r\n 0 \r\n 0 \r\n 0 \r\n")
    folder.write("CALLER", CALLER_LOG)
    term = Terminal(binary, folder)
    try:
        term.wait_for("|  1", row=23)
        started = time.monotonic()
        process = headless_run(binary, folder)
        out, err = process.communicate(timeout=20)
        check(process.returncode == 0, "run's exit status %s, %r" % (process.returncode, err))
        check(err == b"", "the run did not wait: %r" % err)
        check(time.monotonic() - started < 5, "the run was quick")
        check(b"MAIN BOARD" in folder.read("PELTRANO.001"), "BOB's counts")
        term.key("esc", "enter")
        check(term.wait_exit() == 0, "menu's exit status", term)
    finally:
        term.close()


def a_run_during_a_menu_save_waits_for_it(binary, build_dir, folder):
    folder.write("PELTRANO.LST", list_file(["BOB", "CAROL"]))
    folder.write("PELTRANO.DAT", "12-01-2026\r\n 0 \r\n 0 \r\n 0 \r\n")
    folder.write("CALLER", CALLER_LOG)
    # The real clock: the run must come within the save's pause of one second.
    term = Terminal(binary, folder, real_clock=True)
    try:
        term.wait_for("|  2", row=23)
        term.key("down", "down", "down", "down", "enter")  # item 5, delete a name
        term.wait_for("Enter User Name ? ", row=23)
        term.type("carol")
        term.key("enter")
        term.wait_for("Is this correct [Y/n] ?")
        term.type("y")
        # The deletion's save holds the lock through its "Done!" pause of
        # one second.
        term.wait_for("Writing new Peltrano.Lst file ..Done!", row=23)
        process = headless_run(binary, folder)
        out, err = process.communicate(timeout=30)
        check(process.returncode == 0, "run's exit status %s, %r" % (process.returncode, err))
        waiting = "peltrano: another Peltrano is working in %s; waiting up to 60 seconds ..\n" % data_folder(folder)
        check(err.decode() == waiting, "the run waited: %r" % err)
        check(folder.read("PELTRANO.LST") == list_file(["BOB", "**"]), "list saved")
        check(b"MAIN BOARD" in folder.read("PELTRANO.001"), "BOB's counts")
        term.wait_for("|  2", row=23)
        term.key("esc", "enter")
        check(term.wait_exit() == 0, "menu's exit status", term)
    finally:
        term.close()


def a_run_in_a_terminal_shows_its_wait_on_the_status_line(binary, build_dir, folder):
    folder.write("PELTRANO.LST", list_file(["BOB"]))
    folder.write("CALLER", CALLER_LOG)
    holder = os.open(os.path.join(folder.path, "PELTRANO.LCK"), os.O_RDONLY | os.O_CREAT, 0o666)
    fcntl.flock(holder, fcntl.LOCK_EX)
    # The real clock: the wait of 60 seconds is measured against this holder.
    term = Terminal(binary, folder, arguments=(), real_clock=True)
    try:
        term.wait_for("Another Peltrano is working in this folder; waiting ..", row=23)
        term.wait_for("1 of 60 seconds", row=23, timeout=5)
        check(not folder.exists("PELTRANO.RPT"), "nothing written while it waits")
        os.close(holder)
        holder = None
        status = term.wait_exit(timeout=20)
        check(status == 0, "exit status %s" % status, term)
        check("Done!  See PELTRANO.RPT for statistics." in term.text(), "run's last line", term)
    finally:
        if holder is not None:
            os.close(holder)
        term.close()


def a_menu_started_with_i_executes_with_i(binary, build_dir, folder):
    folder.write("PELTRANO.LST", list_file(["BOB"]))
    folder.write("CALLER", CALLER_LOG)
    for attempt in range(2):
        term = Terminal(binary, folder, arguments=("/M", "/I"), fake_time="2026-12-22 03:14:15")
        try:
            term.wait_for("Execute this program now", row=10)
            term.wait_for("|  1", row=23)
            term.key("down", "down", "down", "down", "down", "enter")
            status = term.wait_exit(timeout=20)
            check(status == 0, "exit status %s" % status, term)
        finally:
            term.close()
        # The second run found nothing new.
        stats = folder.read("PELTRANO.001")
        check(stats == b'"MAIN BOARD"," 1"\r\n"FIDO"," 1"\r\n', "after run %d: %r" % (attempt + 1, stats))
        check(folder.exists("PELTRANO.POS"), "PELTRANO.POS written")


def the_menus_run_keeps_what_a_run_counted_while_it_sat_idle(binary, build_dir, folder):
    folder.write("PELTRANO.LST", list_file(["BOB"]))
    folder.write("PELTRANO.DAT", "12-01-2026\r\n 0 \r\n 0 \r\n 0 \r\n")
    folder.write("CALLER", CALLER_LOG)
    term = Terminal(binary, folder, arguments=("/M", "/I"))
    try:
        term.wait_for("Execute this program now", row=10)
        term.wait_for("|  1", row=23)
        process = headless_run(binary, folder, "/I")
        out, err = process.communicate(timeout=20)
        check(process.returncode == 0, "cron run's exit status %s, %r" % (process.returncode, err))
        check(folder.read("PELTRANO.CNF") == b'"MAIN BOARD"," 1"\r\n"FIDO"," 1"\r\n', "cron run's totals")
        # The menu loaded the totals before that run; its own run starts from
        # the totals on disk, finds nothing new and keeps them.
        term.key("down", "down", "down", "down", "down", "enter")
        status = term.wait_exit(timeout=20)
        check(status == 0, "exit status %s" % status, term)
        check(folder.read("PELTRANO.CNF") == b'"MAIN BOARD"," 1"\r\n"FIDO"," 1"\r\n',
              "totals after the menu's run: %r" % folder.read("PELTRANO.CNF"))
        check(folder.read("PELTRANO.001") == b'"MAIN BOARD"," 1"\r\n"FIDO"," 1"\r\n', "BOB's counts")
    finally:
        term.close()


run([the_menus_run_keeps_what_a_run_counted_while_it_sat_idle, a_second_menu_is_refused_at_once, a_run_while_the_menu_sits_idle_runs, a_run_during_a_menu_save_waits_for_it,
     a_run_in_a_terminal_shows_its_wait_on_the_status_line, a_menu_started_with_i_executes_with_i])
