"""The menu's "Execute this program now" writes the exports the menu was
started with, from the numbers of the report it writes."""
from menu_terminal import Terminal, check, list_file, run

CALLER_LOG = (
    "************************************************************\r\n"
    "12-22-26 10:00 1 BOB (BERLIN)\r\n"
    "      Message Left: MAIN BOARD (#1)\r\n"
    "      Message Left: MAIN BOARD (#2)\r\n"
    "      Message Left: FIDO #5\r\n"
    "12-22-26 10:20 1 Off Normally\r\n"
)


def exports_after_a_run_from_the_menu(binary, build_dir, folder):
    folder.write("PELTRANO.LST", list_file(["BOB", "**", "ANN"]))
    folder.write("CALLER", CALLER_LOG)
    term = Terminal(binary, folder, arguments=("/M", "--csv=m.csv", "--json", "m.json"),
                    fake_time="2026-12-22 03:14:15")
    try:
        term.wait_for("Execute this program now", row=10)
        term.wait_for("|  3", row=23)
        term.key("down", "down", "down", "down", "down", "enter")
        status = term.wait_exit(timeout=20)
        check(status == 0, "exit status %s" % status, term)
        check("Done!  See PELTRANO.RPT for statistics." in term.text(), "run's last line", term)
        report = folder.read("PELTRANO.RPT")
        check(b"Messages left:    2    Conf: MAIN BOARD\r\n      Messages left:    1    Conf: FIDO\r\n"
              in report, "report %r" % report)
        csv = folder.read("m.csv")
        period = b",2026-12-22,2026-12-22,1\r\n"
        # What the run from the menu added: all of it, in a new folder.
        check(csv == b"number,user,conference,messages,added,from,to,days\r\n001,BOB,MAIN BOARD,2,2" + period +
              b"001,BOB,FIDO,1,1" + period + b"003,ANN,,0,0" + period, "csv %r" % csv)
        json = folder.read("m.json")
        check(b'"days": 1,' in json and b'"messages": 3,\n  "added": 3,\n  "history": [\n' in json, "json %r" % json)
    finally:
        term.close()


run([exports_after_a_run_from_the_menu])
