#!/usr/bin/env python3
"""--json=, --csv= and --html= as the whole program, headless at a fixed date.

    exports_process_test.py SOURCE_DIR BUILD_DIR PELTRANO_BINARY

The exports of a statistics run over the worked BBS carry the numbers of
PELTRANO.RPT of the same run in its order; a run with them leaves every
other file as a run without them does; "-" puts the export alone on
standard output; a target that cannot be written is an error of its own
that keeps what the run already wrote.
"""

import csv
import io
import json
import os
import re
import subprocess
import sys
import tempfile
import unittest
from unittest import mock

SOURCE, BUILD, BINARY = sys.argv[1:4]
del sys.argv[1:4]
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import worked_bbs  # noqa: E402

DONE = b"Done!  See PELTRANO.RPT for statistics.\n"
ABORTED = b"Program Aborted; See PELTRANO.ERR for details.\n"
with open(os.path.join(SOURCE, "CMakeLists.txt")) as f:
    VERSION = re.search(r"project\(peltrano VERSION (\S+)", f.read()).group(1)


# The device and inode of the caller log in a LOG line of PELTRANO.HST.
LOG_FILE = re.compile(rb'("LOG"(,"[^"]*"){5}),"[0-9]*","[0-9]*"')


def files_of(folder):
    """Every file under `folder` with its bytes, the folder's own path (which
    PELTRANO.HST names the caller log by) as <folder>, and the log's device
    and inode (another folder's log is another file) left out."""
    found = {}
    for root, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(root, name)
            with open(path, "rb") as f:
                found[os.path.relpath(path, folder)] = LOG_FILE.sub(rb'\1,"",""', f.read().replace(
                    os.path.realpath(folder).encode(), b"<folder>"))
    return found


class Run:
    """One statistics run over a fresh worked BBS."""

    def __init__(self, *options, stdout=None):
        self.tmp = tempfile.TemporaryDirectory()
        self.folder = self.tmp.name
        argument = worked_bbs.make(self.folder, SOURCE)
        if stdout is None:
            self.result = worked_bbs.run(BINARY, self.folder, argument, *options)
        else:
            self.result = subprocess.run(["faketime", "-f", worked_bbs.FAKE_TIME, BINARY, argument, *options],
                                         cwd=self.folder, stdin=subprocess.DEVNULL, stdout=stdout,
                                         stderr=subprocess.PIPE, timeout=120)
        self.files = files_of(self.folder)
        # The page and the JSON name the folder as well.
        self.stdout = (self.result.stdout or b"").replace(os.path.realpath(self.folder).encode(), b"<folder>")
        report = os.path.join(self.folder, "PELTRANO.RPT")
        self.numbers = worked_bbs.read_report(report) if os.path.exists(report) else None
        self.tmp.cleanup()

    def report(self):
        return self.numbers


class ExportsCarryTheReport(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.plain = Run()
        cls.exported = Run("--json=m.json", "--csv=m.csv", "--html=m.html", "--csv-history=h.csv")

    def test_the_run_ends_as_without_them_and_leaves_the_same_files(self):
        self.assertEqual((self.exported.result.returncode, self.exported.result.stdout, self.exported.result.stderr),
                         (0, DONE, b""))
        exports = {name: self.exported.files.pop(name) for name in ("m.json", "m.csv", "m.html", "h.csv")}
        self.assertTrue(all(exports.values()))
        self.assertEqual(self.exported.files, self.plain.files)

    def test_json_holds_the_report_numbers_in_its_order(self):
        report = self.exported.report()
        document = json.loads(self.exported.files["m.json"].decode("utf-8"))
        self.assertEqual(list(document), ["program", "version", "format", "title", "written", "from", "to", "days",
                                          "users", "conferences", "messages", "added", "history"])
        self.assertEqual(document["program"], "peltrano")
        self.assertEqual(document["version"], VERSION)
        self.assertEqual(document["format"], 2)
        # Without --title, the data folder the report comes from.
        self.assertEqual(document["title"], "Message statistics of <folder>")
        # The time of writing: the run's local time, with its offset from UTC.
        self.assertRegex(document["written"], r"^2026-12-22T03:14:15[+-]\d\d:\d\d$")
        self.assertEqual(document["from"], worked_bbs.iso(report["from"]))
        self.assertEqual(document["to"], worked_bbs.iso(report["to"]))
        self.assertEqual(document["days"], report["days"])
        self.assertEqual(without_added(document["users"]), report["users"])
        self.assertEqual(without_added(document["conferences"]), report["conferences"])
        self.assertEqual(document["messages"], report["messages"])
        names = [user["name"] for user in document["users"]]
        self.assertIn("J\u00dcRGEN M\u00dcLLER, JR.", names)  # a comma and letters outside ASCII
        self.assertIn('12" SINGLES', [c["name"] for c in document["conferences"]])  # a double quote
        self.assertIn(worked_bbs.HOSTILE_NAME, names)

    def test_the_history_holds_this_runs_messages_by_month_in_json_and_csv(self):
        # A fresh folder: the history holds the log's messages of monitored
        # calls, those of the report less what earlier runs left (user 005).
        report = self.exported.report()
        document = json.loads(self.exported.files["m.json"].decode("utf-8"))
        history = document["history"]
        self.assertEqual(history, sorted(history, key=lambda r: (r["month"], r["user"].encode("utf-8"),
                                                                 r["conference"].encode("utf-8"))))
        self.assertEqual({r["month"] for r in history}, {"2026-12"})
        for user in report["users"]:
            rows = {r["conference"]: r["messages"] for r in history if r["user"] == user["name"]}
            if user["name"] != worked_bbs.HOSTILE_NAME:
                self.assertEqual(rows, {c["name"]: c["messages"] for c in user["conferences"]}, user["name"])
        rows = list(csv.reader(io.StringIO(self.exported.files["h.csv"].decode("utf-8"), newline="")))
        self.assertEqual(rows[0], ["month", "user", "conference", "messages"])
        self.assertEqual(rows[1:], [[r["month"], r["user"], r["conference"], str(r["messages"])] for r in history])

    def test_csv_holds_one_row_per_user_and_conference_in_report_order(self):
        text = self.exported.files["m.csv"].decode("utf-8")
        self.assertTrue(text.endswith("\r\n"))
        self.assertNotIn("\n", text.replace("\r\n", ""))
        report = self.exported.report()
        period = [worked_bbs.iso(report["from"]), worked_bbs.iso(report["to"]), str(report["days"])]
        self.assertIn('004,"J\u00dcRGEN M\u00dcLLER, JR.","12"" SINGLES",2,2,%s\r\n' % ",".join(period), text)
        rows = list(csv.reader(io.StringIO(text, newline="")))
        expected = [["number", "user", "conference", "messages", "added", "from", "to", "days"]]
        for user in report["users"]:
            # A first run: every count is what it added, but for the counts
            # that user 005 carried over from earlier runs.
            carried = user["name"] == worked_bbs.HOSTILE_NAME
            expected += [[user["number"], user["name"], c["name"], str(c["messages"]),
                          "0" if carried else str(c["messages"])] + period
                         for c in user["conferences"]] or [[user["number"], user["name"], "", "0", "0"] + period]
        self.assertEqual(rows, expected)


def without_added(items):
    """Users or conferences of the JSON as PELTRANO.RPT gives them."""
    out = []
    for item in items:
        item = {key: value for key, value in item.items() if key != "added"}
        if "conferences" in item:
            item["conferences"] = without_added(item["conferences"])
        out.append(item)
    return out


def added_of(document):
    """What the JSON says the run added: per user name its sum and its
    conferences', per conference of the totals, the whole."""
    users = {u["name"]: (u["added"], {c["name"]: c["added"] for c in u["conferences"]}) for u in document["users"]}
    return users, {c["name"]: c["added"] for c in document["conferences"]}, document["added"]


class WhatEachRunAdded(unittest.TestCase):
    """Runs with /I in one folder: the first counts the whole log, the second
    nothing, the third the calls appended since; then --report-only."""

    def run_in(self, folder, argument, counting="/I"):
        result = worked_bbs.run(BINARY, folder, argument, counting, "--json=m.json", "--csv=m.csv")
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(os.path.join(folder, "m.json"), encoding="utf-8") as f:
            document = json.load(f)
        with open(os.path.join(folder, "m.csv"), encoding="utf-8", newline="") as f:
            rows = list(csv.reader(f))
        self.assertEqual(rows[0][:5], ["number", "user", "conference", "messages", "added"])
        csv_added = {(r[1], r[2]): int(r[4]) for r in rows[1:]}
        json_added = {(u["name"], c["name"]): c["added"] for u in document["users"] for c in u["conferences"]}
        self.assertEqual({key: value for key, value in csv_added.items() if key[1]}, json_added)
        return document

    def test_each_run_adds_what_it_counted_and_0_where_it_counted_nothing(self):
        with tempfile.TemporaryDirectory() as folder:
            argument = worked_bbs.make(folder, SOURCE)
            first = self.run_in(folder, argument)
            users, conferences, total = added_of(first)
            self.assertEqual(users["JOHN DOE"], (3, {"FIDONET": 2, "MAIN BOARD": 1}))
            self.assertEqual(users[worked_bbs.HOSTILE_NAME], (0, {"<B>BOLD</B> & CO": 0, "FIDONET": 0}))
            self.assertEqual(users["NEVER CALLED"], (0, {}))
            self.assertEqual(total, first["messages"])  # the totals began with this run

            second = self.run_in(folder, argument)
            self.assertEqual(without_added(second["users"]), without_added(first["users"]))
            users, conferences, total = added_of(second)
            self.assertEqual(total, 0)
            self.assertEqual(set(conferences.values()), {0})
            self.assertEqual({name: added[0] for name, added in users.items()}, dict.fromkeys(users, 0))

            # MARY SMITH calls again: one message in a conference she had,
            # one in a new one; nobody else calls.
            with open(os.path.join(folder, "PCB", "CALLER"), "ab") as f:
                f.write("".join(line + "\r\n" for line in [
                    worked_bbs.SEPARATOR, worked_bbs.caller("MARY SMITH"), worked_bbs.message("RIME"),
                    worked_bbs.message("SPORTS"), "      Off Normally (12:59)"]).encode("latin-1"))
            third = self.run_in(folder, argument)
            users, conferences, total = added_of(third)
            self.assertEqual(users["MARY SMITH"], (2, {"RIME": 1, "SPORTS": 1, "INTELEC": 0}))
            self.assertEqual(users["JOHN DOE"], (0, {"FIDONET": 0, "MAIN BOARD": 0}))
            self.assertEqual({name for name, added in conferences.items() if added}, {"RIME", "SPORTS"})
            self.assertEqual((conferences["RIME"], conferences["SPORTS"], total), (1, 1, 2))

            # The report from the stored counts counts nothing: the same
            # numbers, and 0 added everywhere.
            stored = self.run_in(folder, argument, "--report-only")
            self.assertEqual(without_added(stored["users"]), without_added(third["users"]))
            users, conferences, total = added_of(stored)
            self.assertEqual((total, set(conferences.values())), (0, {0}))
            self.assertEqual({name: added for name, added in users.items() if added[0] or any(added[1].values())}, {})

            # A reset with the run (/S): the counts begin again with it, today
            # (MARY SMITH calls today), so everything it counted is what it
            # added, though her table held more before it.
            with open(os.path.join(folder, "PCB", "CALLER"), "ab") as f:
                f.write("".join(line + "\r\n" for line in [
                    worked_bbs.SEPARATOR, worked_bbs.caller("MARY SMITH").replace("12-20-26", "12-22-26"),
                    worked_bbs.message("RIME"), worked_bbs.message("SPORTS"), "      Off Normally (12:59)"]).encode("latin-1"))
            reset = self.run_in(folder, argument, "/S")
            users, conferences, total = added_of(reset)
            self.assertEqual(total, reset["messages"])
            self.assertEqual(conferences, {c["name"]: c["messages"] for c in reset["conferences"]})
            self.assertEqual(users, {u["name"]: (u["messages"], {c["name"]: c["messages"] for c in u["conferences"]})
                                     for u in reset["users"]})
            self.assertEqual(users["MARY SMITH"], (2, {"RIME": 1, "SPORTS": 1}))


class Title(unittest.TestCase):
    def test_the_title_is_escaped_for_each_form(self):
        title = "Bob's <BBS> & \"Friends\" \\ J\u00fcrgen"
        run = Run("--title=" + title, "--json=m.json", "--html=m.html")
        self.assertEqual(run.result.returncode, 0, run.result.stderr)
        self.assertEqual(json.loads(run.files["m.json"].decode("utf-8"))["title"], title)
        page = run.files["m.html"].decode("utf-8")
        escaped = "Bob&#39;s &lt;BBS&gt; &amp; &quot;Friends&quot; \\ J\u00fcrgen"
        self.assertIn("<title>%s</title>" % escaped, page)
        self.assertIn("<h1>%s</h1>" % escaped, page)

    def test_given_twice_it_is_a_usage_error(self):
        before = Run("/H")
        run = Run("--title=A", "--title=B", "--html=m.html")
        self.assertEqual((run.result.returncode, run.result.stdout), (2, b""))
        self.assertIn(b"peltrano: --title is given twice", run.result.stderr)
        self.assertEqual(run.files, before.files)


class StandardOutput(unittest.TestCase):
    def test_a_dash_puts_the_export_alone_on_standard_output(self):
        for option in ("json", "csv", "html"):
            with self.subTest(option=option):
                to_file = Run("--%s=out" % option)
                to_stdout = Run("--%s=-" % option)
                self.assertEqual(to_stdout.result.returncode, 0, to_stdout.result.stderr)
                self.assertEqual(to_stdout.stdout, to_file.files["out"])
                self.assertEqual(to_stdout.result.stderr, DONE)
                to_file.files.pop("out")
                self.assertEqual(to_stdout.files, to_file.files)

    def test_the_export_is_kept_in_a_nameless_file_until_the_end_and_leaves_nothing_behind(self):
        with tempfile.TemporaryDirectory() as spool:
            with mock.patch.dict(os.environ, {"TMPDIR": spool}):
                to_stdout = Run("--csv-history=-")
            self.assertEqual(os.listdir(spool), [])
        self.assertEqual(to_stdout.result.returncode, 0, to_stdout.result.stderr)
        self.assertEqual(to_stdout.stdout, Run("--csv-history=out").files["out"])

    def test_a_spool_that_cannot_be_made_is_an_error_before_anything_is_written(self):
        with mock.patch.dict(os.environ, {"TMPDIR": "/nonexistent-spool-folder"}):
            run = Run("--json=-")
        self.assertEqual(run.result.returncode, 1)
        self.assertEqual(run.result.stdout, b"")
        self.assertIn(ABORTED, run.result.stderr)

    def test_two_exports_on_standard_output_are_refused_before_anything_is_touched(self):
        run = Run("--json=-", "--csv=-")
        self.assertEqual(run.result.returncode, 2)
        self.assertEqual(run.result.stdout, b"")
        self.assertIn(b"peltrano: ", run.result.stderr)
        self.assertNotIn("PELTRANO.RPT", run.files)

    def test_standard_output_that_cannot_be_written_is_an_error(self):
        with open("/dev/full", "wb") as full:
            run = Run("--csv=-", stdout=full)
        self.assertEqual(run.result.returncode, 1)
        self.assertIn(ABORTED, run.result.stderr)
        self.assertRegex(run.files["PELTRANO.ERR"].decode("cp437"), r"at Program Line 440\b")


class OwnFiles(unittest.TestCase):
    def test_an_export_that_would_replace_one_of_the_programs_own_files_is_refused(self):
        for option in ("--csv=peltrano.lst", "--json=./PELTRANO.CNF", "--html=Peltrano.005", "--csv=PELTRANO.RPT"):
            with self.subTest(option=option):
                before = Run("/H")  # the worked BBS as made, nothing run
                run = Run(option)
                self.assertEqual(run.result.returncode, 2)
                self.assertEqual(run.result.stdout, b"")
                self.assertIn(b"would replace one of the program's own files", run.result.stderr)
                self.assertEqual(run.files, before.files)


    def test_every_file_the_program_reads_or_writes_in_its_folder_is_refused_under_every_option(self):
        # The data files, their new files while a change is put in place, the
        # commit record, the locks, the error log and the temporary files,
        # in any letter case.
        names = ["PELTRANO.DAT", "PELTRANO.LST", "PELTRANO.BAK", "PELTRANO.CNF", "PELTRANO.RPT",
                 "PELTRANO.POS", "PELTRANO.001", "PELTRANO.999", "PELTRANO.JNL", "PELTRANO.LCK",
                 "PELTRANO.MNU", "PELTRANO.ERR", "PELTRANO.001.NEW", "PELTRANO.CNF.NEW", "PELTRANO.RPT.NEW",
                 "PELTRANO.POS.NEW", "peltrano.lst.new", ".PELTRANO.CNF.4242-0.tmp", ".peltrano.jnl.7-1.tmp",
                 "PELTRANO.HST", "peltrano.hst.new"]
        before = Run("/H")
        for option in ("--json", "--csv", "--html", "--csv-history"):
            for name in names + [name.lower() for name in names[:6]]:
                with self.subTest(option=option, name=name):
                    run = Run(option + "=" + name)
                    self.assertEqual(run.result.returncode, 2)
                    self.assertIn(b"would replace one of the program's own files", run.result.stderr)
                    self.assertEqual(run.files, before.files)

    def test_names_that_only_look_like_the_programs_are_written(self):
        for name in ("PELTRANO.JSON", "PELTRANO.0001", "PELTRANO.NEW", "report.NEW"):
            with self.subTest(name=name):
                run = Run("--json=" + name)
                self.assertEqual(run.result.returncode, 0, run.result.stderr)
                self.assertIn(name, run.files)


class InputsOfTheRun(unittest.TestCase):
    def test_an_export_that_would_replace_pcboard_dat_or_the_caller_log_is_refused(self):
        # The caller log was replaced by the export, PCBOARD.DAT too.
        cases = [("--csv=PCB/CALLER", b"would replace the caller log C:\\PCB\\CALLER"),
                 ("--json=pcb/caller", b"would replace the caller log C:\\PCB\\CALLER"),
                 ("--html=PCB/PCBOARD.DAT", b"would replace PCBOARD.DAT"),
                 # Two exports to one file: the second took the first one's place.
                 (("--json=out", "--csv=./out"), b"--csv=./out would replace the file of --json=out"),
                 (("--csv=out", "--html=OUT"), b"--html=OUT would replace the file of --csv=out"),
                 # The same export twice: only the second file was written.
                 (("--json=a.json", "--json=b.json"), b"peltrano: --json is given twice")]
        for options, refusal in cases:
            options = options if isinstance(options, tuple) else (options,)
            with self.subTest(options=options):
                before = Run("/H")  # the worked BBS as made, nothing run
                run = Run(*options)
                self.assertEqual(run.result.returncode, 2)
                self.assertEqual(run.result.stdout, b"")
                self.assertIn(refusal, run.result.stderr)
                self.assertEqual(run.files, before.files)


class UnwritableTarget(unittest.TestCase):
    def test_an_export_that_cannot_be_written_is_an_error_and_the_run_keeps_its_files(self):
        plain = Run()
        cases = [("--json=missing/m.json", 430), ("--csv=missing/m.csv", 440), ("--html=missing/m.html", 450)]
        for option, location in cases:
            with self.subTest(option=option):
                run = Run(option)
                # A failure: its line on standard error, nothing on standard output.
                # Then the export's host path and why it could not be written.
                target = option.split("=", 1)[1]
                host_line = ("peltrano: %s/%s: No such file or directory\n" % (run.folder, target)).encode()
                self.assertEqual((run.result.returncode, run.result.stdout, run.result.stderr),
                                 (1, b"", ABORTED + host_line))
                log = run.files.pop("PELTRANO.ERR").decode("cp437")
                self.assertRegex(log, r"at Program Line %d\b" % location)
                self.assertEqual(run.files, plain.files)

    def test_a_failed_export_keeps_the_file_it_would_have_replaced(self):
        tmp = tempfile.TemporaryDirectory()
        folder = tmp.name
        argument = worked_bbs.make(folder, SOURCE)
        os.mkdir(os.path.join(folder, "m.json"))  # a folder where the file should go
        result = worked_bbs.run(BINARY, folder, argument, "--json=m.json")
        self.assertEqual(result.returncode, 1)
        self.assertTrue(os.path.isdir(os.path.join(folder, "m.json")))
        self.assertFalse([name for name in os.listdir(folder) if name.endswith(".tmp")])
        tmp.cleanup()


if __name__ == "__main__":
    unittest.main()
