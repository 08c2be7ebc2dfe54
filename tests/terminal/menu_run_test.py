"""Bad input at the name prompt, a print with no spooler installed, and the
statistics run started from the menu."""
import os

from menu_terminal import Terminal, check, list_file, run

CALLER_LOG = (
    "************************************************************\r\n"
    "12-22-26 10:00 1 BOB (BERLIN)\r\n"
    "      Message Left: MAIN BOARD (#1)\r\n"
    "      Message Left: MAIN BOARD (#2)\r\n"
    "      Message Left: FIDO #5\r\n"
    "12-22-26 10:20 1 Off Normally\r\n"
    "12-22-26 10:30 1 EVE (PARIS)\r\n"
    "      Message Left: MAIN BOARD (#3)\r\n"
)


def bad_names_then_a_full_list(binary, build_dir, folder):
    folder.write("PELTRANO.DAT", "12-01-2026\r\n 2 \r\n 40 \r\n 40 \r\n")
    folder.write("PELTRANO.LST", list_file(["ALICE"]))
    term = Terminal(binary, folder)
    try:
        term.wait_for("|  1", row=23)
        term.key("enter")
        term.wait_for("Enter User Name ? ", row=23)
        term.type('ab"c')
        term.key("enter")
        term.type("y")
        term.wait_for('Name may not hold a double quote (")!', row=23)
        term.wait_for("Enter User Name ? ", row=23, timeout=5)
        term.type("x" * 260)  # 255 are kept
        term.key("enter")
        term.wait_for("Is this correct [Y/n] ?", timeout=5)
        term.type("y")
        term.wait_for("| Enter more? [Y/N]", timeout=5)
        term.type("y")
        term.wait_for("Enter User Name ? ", row=23)
        term.type("carol")
        term.key("enter")
        term.type("y")
        term.wait_for("List full!", row=23)
        term.wait_for("|  2", row=23, timeout=8)
        check(folder.read("PELTRANO.LST") == list_file(["ALICE", "X" * 255]),
              "list %r" % folder.read("PELTRANO.LST"))
        # The long name ran over the bottom of the screen and scrolled it; the
        # screen cells came back whole, and the terminal shows them so without
        # a redraw (it is never asked to scroll lines itself).
        term.pump(0.3)
        for row, item in ((7, "Print all User Names to printer"), (8, "Drop to DOS Shell"),
                          (12, "Quit this Program and go to DOS!")):
            check(item in term.row(row), "row %d after the scroll: %r" % (row, term.row(row)), term)
        check(term.row(21).startswith("\u2592" * 9), "row 21 is background again: %r" % term.row(21), term)
        # A terminal redraw shows the same.
        term.resize(24, 80)
        term.pump(0.2)
        term.resize(25, 80)
        term.wait_for("[ Peltrano v1.0 ]", row=4)
        check(term.row(24) == "\u2592" * 80, "row 24 is background again: %r" % term.row(24), term)
        check("[ Peltrano v1.0 ]" in term.row(4), "menu title", term)
        check("Quit this Program and go to DOS!" in term.row(12), "last item", term)
        term.key("esc", "enter")
        check(term.wait_exit() == 0, "exit status", term)
    finally:
        term.close()


def printing_with_no_spooler(binary, build_dir, folder):
    folder.write("PELTRANO.LST", list_file(["ALICE", "BOB"]))
    empty = os.path.join(folder.path, "bin")
    os.mkdir(empty)
    term = Terminal(binary, folder, env={"PATH": empty})
    try:
        term.wait_for("|  2", row=23)
        term.key("down", "down", "enter")
        term.wait_for("Ready Printer and Press Any Key", row=23)
        term.key("enter")
        # The failure is shown, logged, and the menu goes on.
        term.wait_for("Printing failed: device time-out (error 24); see PELTRANO.ERR", row=23)
        term.wait_for("|  2", row=23, timeout=10)
        log = folder.read("PELTRANO.ERR")
        check(b"Peltrano Error 24 at Program Line 510 " in log, "error log %r" % log)
        check(term._reap(block=False) is None, "the menu is still running", term)
        status = term.quit_menu()
        check(status == 0, "exit status %s" % status, term)
        check(folder.read("PELTRANO.LST") == list_file(["ALICE", "BOB"]), "list intact")
    finally:
        term.close()


def statistics_run_from_the_menu(binary, build_dir, folder):
    folder.write("PELTRANO.LST", list_file(["BOB"]))
    folder.write("CALLER", CALLER_LOG)
    term = Terminal(binary, folder, fake_time="2026-12-22 03:14:15")
    try:
        term.wait_for("Execute this program now", row=10)
        term.wait_for("|  1", row=23)
        term.key("down", "down", "down", "down", "down", "enter")
        status = term.wait_exit(timeout=20)
        check(status == 0, "exit status %s" % status, term)
        check("Done!  See PELTRANO.RPT for statistics." in term.text(), "run's last line", term)
        report = folder.read("PELTRANO.RPT")
        check(b"BOB" in report and b"MAIN BOARD" in report, "report %r" % report)
        stats = folder.read("PELTRANO.001")
        check(b"MAIN BOARD" in stats and b"FIDO" in stats, "BOB's statistics %r" % stats)
        check(folder.exists("PELTRANO.CNF"), "conference table written")
        check(folder.read("PELTRANO.LST") == list_file(["BOB"]), "list intact")
    finally:
        term.close()


run([bad_names_then_a_full_list, printing_with_no_spooler, statistics_run_from_the_menu])
