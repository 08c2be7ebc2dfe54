#!/usr/bin/env python3
"""The HTML report opened in a real browser: headless Chromium.

    html_browser_test.py SOURCE_DIR BUILD_DIR PELTRANO_BINARY

A statistics run over the worked BBS, whose caller log holds calls of seven
months, writes the page with --html=. Chromium loads it from a file, and
the DOM it built is checked against PELTRANO.RPT of the same run (every
number, in the report's order) and for the hostile name shown as text.
Then, at 1280 and at 390 pixels, light and dark, the boxes Chromium laid
out are read through its DevTools protocol: the labels of each chart's
month axis do not overlap, every column has its value, the month going on
is marked partial, and texts and marks keep their contrast; a history of
30 months is laid out the same way. Screenshots of each and a printed PDF
are written to BUILD_DIR/artifacts/html-report/ for a person to look at.

Exits 77 (skipped) only when no chromium is installed.
"""

import html.parser
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

SOURCE, BUILD, BINARY = sys.argv[1:4]
del sys.argv[1:4]
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import devtools  # noqa: E402
import worked_bbs  # noqa: E402

CHROMIUM = shutil.which("chromium") or shutil.which("chromium-browser")
ARTIFACTS = os.path.join(BUILD, "artifacts", "html-report")
SIZES = {"desktop": (1280, 900), "phone": (390, 844)}
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "chart_boxes.js")) as f:
    CHART_BOXES = f.read()

# Calls before the start date (11-25-2026): the report does not count them,
# the history keeps them, one month to the next.
EARLIER_CALLS = [("06-03-26", "JOHN DOE", ["FIDONET"] * 3),
                 ("07-10-26", "MARY SMITH", ["RIME"] * 12 + ["INTELEC"]),
                 ("08-02-26", "JOHN DOE", ["FIDONET", "Main Board"]),
                 ("09-15-26", "MARY SMITH", ["RIME"] * 40),
                 ("10-01-26", "j\x81rgen m\x81ller, jr.", ["FIDONET"] * 7),
                 ("10-20-26", "JOHN DOE", ["INTELEC"] * 120),
                 ("11-11-26", "MARY SMITH", ["RIME"] * 5)]


def calls(plan):
    """Caller-log lines of (date MM-DD-YY, name, conferences) calls."""
    lines = []
    for date, name, messages in plan:
        lines += [worked_bbs.SEPARATOR, "%s (08:14) %s (SPRINGFIELD, IL)  Node 1 @ 9600 bps" % (date, name)]
        lines += [worked_bbs.message(label) for label in messages] + ["      Off Normally (08:59)"]
    return lines


def write_log(folder, lines):
    with open(os.path.join(folder, "PCB", "CALLER"), "wb") as f:
        f.write("".join(line + "\r\n" for line in lines).encode("latin-1"))


def long_history():
    """A call a month for 30 months, up to the worked log's month, with
    counts of one to three digits."""
    plan = []
    for i in range(30):
        year, month = 2024 + (i + 6) // 12, (i + 6) % 12 + 1
        plan.append(("%02d-15-%02d" % (month, year % 100), "JOHN DOE", ["FIDONET"] * ((i * 37) % 150 + 1)))
    return calls(plan)


def chromium(page, *options):
    """Chromium headless on `page`, cut off from the network and with a
    fresh profile; returns its standard output."""
    with tempfile.TemporaryDirectory() as profile:
        command = [CHROMIUM, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                   "--disable-background-networking", "--disable-component-update", "--disable-sync",
                   "--hide-scrollbars", "--user-data-dir=" + profile, *options, "file://" + page]
        if os.geteuid() == 0:
            command.insert(1, "--no-sandbox")  # Chromium's sandbox refuses to run as root
        result = subprocess.run(command, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, timeout=90)
    if result.returncode != 0:
        raise AssertionError("chromium failed: " + result.stderr.decode(errors="replace")[-2000:])
    return result.stdout.decode("utf-8")


class Tables(html.parser.HTMLParser):
    """The page's headings and the rows of its tables as text, in document
    order; the charts that are hidden from screen readers left out."""

    def __init__(self):
        super().__init__()
        self.items, self.cell, self.row, self.hidden = [], None, None, 0

    def handle_starttag(self, tag, attrs):
        if tag == "table" and (self.hidden or ("aria-hidden", "true") in attrs):
            self.hidden += 1
        if self.hidden:
            return
        if tag == "tr":
            self.row = []
        elif tag in ("td", "th", "h3", "h4") and self.cell is None:
            self.cell = ""

    def handle_endtag(self, tag):
        if self.hidden:
            self.hidden -= tag == "table"
            return
        if tag in ("td", "th") and self.row is not None and self.cell is not None:
            self.row.append(self.cell.strip())
            self.cell = None
        elif tag in ("h3", "h4") and self.cell is not None:
            self.items.append((tag, re.sub(r"\s+", " ", self.cell.strip())))
            self.cell = None
        elif tag == "tr":
            self.items.append(("tr", self.row))
            self.row = None

    def handle_data(self, data):
        if self.cell is not None:
            self.cell += data


class HtmlPageInBrowser(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.page, cls.report = cls.write_page("seven-months", calls(EARLIER_CALLS) + worked_bbs.CALLER_LOG)
        cls.long_page, _ = cls.write_page("thirty-months", long_history() + worked_bbs.CALLER_LOG)
        with open(cls.page, encoding="utf-8") as f:
            cls.source = f.read()
        cls.dom = chromium(cls.page, "--dump-dom")

    @classmethod
    def write_page(cls, name, log):
        """The page of a run over the worked BBS with this caller log, and
        the run's PELTRANO.RPT as numbers."""
        folder = os.path.join(cls.tmp.name, name)
        os.mkdir(folder)
        argument = worked_bbs.make(folder, SOURCE)
        write_log(folder, log)
        result = worked_bbs.run(BINARY, folder, argument, "--html=stats.html")
        assert result.returncode == 0, result.stderr
        return os.path.join(folder, "stats.html"), worked_bbs.read_report(os.path.join(folder, "PELTRANO.RPT"))

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def test_the_numbers_of_the_report_in_its_order(self):
        parsed = Tables()
        parsed.feed(self.dom)
        rows = [item for kind, item in parsed.items if kind == "tr"]
        headings = [item for kind, item in parsed.items if kind == "h3"]
        names = [item for kind, item in parsed.items if kind == "h4"]
        report = self.report

        # A first run: it added every count, but those user 005 carried over.
        def added(count, carried=False):
            return "0" if carried or count == 0 else "+%d" % count

        conferences = [[c["name"], str(c["messages"]), added(c["messages"]), ""] for c in report["conferences"]]
        total = ["All %d conferences" % len(conferences), str(report["messages"]), added(report["messages"]), ""]
        users = [[str(int(u["number"])), u["name"], str(u["messages"]),
                  added(u["messages"], u["name"] == worked_bbs.HOSTILE_NAME), ""] for u in report["users"]]
        start = rows.index(["Conference", "Messages", "This run", "Bar"])
        self.assertEqual(rows[start + 1:start + 2 + len(conferences)], conferences + [total])
        start = rows.index(["No.", "User", "Messages", "This run", "Bar"])
        self.assertEqual(rows[start + 1:start + 1 + len(users)], users)
        # The user blocks, then "Over time": this month, all users, each user
        # of the history in list order, each conference in the totals' order.
        self.assertEqual(headings, ["%d) %s" % (int(u["number"]), u["name"]) for u in report["users"]] +
                         ["This month, most active first", "All monitored users together", "Per user",
                          "Per conference, all monitored users together"])
        in_history = {name for _, name, _ in EARLIER_CALLS} | {"MARY SMITH", "JOHN DOE"}
        listed = [u["name"] for u in report["users"] if u["name"].lower() in {n.lower() for n in in_history} or
                  u["name"].startswith("J\u00dcRGEN")]
        self.assertEqual(names, listed + [c["name"] for c in report["conferences"]])
        blocks = [[[c["name"], str(c["messages"]), added(c["messages"], u["name"] == worked_bbs.HOSTILE_NAME), ""]
                   for c in u["conferences"]] for u in report["users"]]
        expected = [row for user, block in zip(report["users"], blocks) if block for row in
                    [["Conference", "Messages", "This run", "Bar"]] + block +
                    [["Total", str(user["messages"]), added(user["messages"], user["name"] == worked_bbs.HOSTILE_NAME),
                      ""]]]
        after_user_chart = rows[rows.index(["No.", "User", "Messages", "This run", "Bar"]) + 1 + len(users):]
        this_month = after_user_chart.index(["User", "Messages"])
        self.assertEqual(after_user_chart[:this_month], expected)
        # This month's (the worked log's December), most first, ties in list order.
        counted = [u for u in report["users"] if u["name"] != worked_bbs.HOSTILE_NAME and u["messages"]]
        most_first = sorted(counted, key=lambda u: -u["messages"])
        months = after_user_chart.index(["Month", "Messages"])
        self.assertEqual(after_user_chart[this_month + 1:months], [[u["name"], str(u["messages"])] for u in most_first])
        # All users' months, December going on.
        per_month = {}
        for date, _, messages in EARLIER_CALLS:
            month = "20%s-%s" % (date[6:8], date[0:2])
            per_month[month] = per_month.get(month, 0) + len(messages)
        per_month["2026-12 (22 days so far)"] = report["messages"]
        self.assertEqual(after_user_chart[months + 1:months + 2 + len(per_month)],
                         [[month, str(n)] for month, n in per_month.items()] +
                         [["Total", str(sum(per_month.values()))]])
        period = "From %s to %s: statistics over %d days." % (
            worked_bbs.iso(report["from"]), worked_bbs.iso(report["to"]), report["days"])
        self.assertIn(period, re.sub(r"<[^>]*>", "", self.dom))

    def test_the_hostile_name_is_text_and_nothing_runs(self):
        self.assertIn(worked_bbs.HOSTILE_NAME.replace("<", "&lt;").replace(">", "&gt;"), self.dom)
        self.assertIn("&lt;B&gt;BOLD&lt;/B&gt; &amp; CO", self.dom)
        self.assertNotRegex(self.dom.lower(), r"<script|<b>")

    def test_the_page_names_no_external_resource(self):
        for pattern in (r"https?:", r"//", r"\bsrc\s*=", r"@import", r"url\(", r"<link", r"<script",
                        r"<img", r"<iframe", r"<object"):
            self.assertNotRegex(self.source.lower(), pattern)
        for link in re.findall(r'href\s*=\s*"([^"]*)"', self.source):
            self.assertTrue(link.startswith("#"), link)

    def test_the_charts_read_at_a_glance_on_a_desktop_and_a_phone_light_and_dark(self):
        os.makedirs(ARTIFACTS, exist_ok=True)
        browser = devtools.Browser(CHROMIUM)
        try:
            for page, name in ((self.page, "seven-months"), (self.long_page, "thirty-months")):
                for size, (width, height) in SIZES.items():
                    for dark in (False, True):
                        shot = "%s-%s%s" % (name, size, "-dark" if dark else "")
                        with self.subTest(shot=shot):
                            browser.show(page, width, height, dark)
                            boxes = browser.evaluate(CHART_BOXES)
                            self.check_charts(boxes, width, dark, every_month=name == "seven-months")
                            self.check_screenshot(browser, shot, width)
                if name == "seven-months":
                    all_users = [c for c in boxes["charts"] if c["heading"] == "All monitored users together"][0]
                    self.assertEqual([c["value"] for c in all_users["columns"]],
                                     ["3", "13", "2", "40", "127", "5", str(self.report["messages"])])
        finally:
            browser.close()

    def check_charts(self, boxes, width, dark, every_month):
        self.assertEqual((boxes["width"], boxes["dark"]), (width, dark))
        self.assertNotEqual(boxes["background"], "rgb(255, 255, 255)" if dark else "rgb(13, 17, 23)")
        self.assertGreater(len(boxes["charts"]), 3)
        for chart in boxes["charts"]:
            what = chart["heading"]
            columns = chart["columns"]
            # Every column has its value, inside the column's own width.
            for column in columns:
                self.assertIsNotNone(column["value"], what)
                self.assertGreaterEqual(column["box"]["left"], column["cell"]["left"] - 0.5, what)
                self.assertLessEqual(column["box"]["right"], column["cell"]["right"] + 0.5, what)
            # One axis shown, labelling every month or every second or third,
            # each label inside its cells and clear of the next.
            self.assertEqual(len(chart["labels"]), 1, what)
            labels = chart["labels"][0]
            step = labels[0]["span"]
            self.assertIn(step, (1, 2, 3) if not every_month else (1,), what)
            self.assertEqual(len(labels), -(-len(columns) // step), what)
            self.assertTrue(all(label["shown"] and label["text"] for label in labels), what)
            for label, following in zip(labels, labels[1:]):
                self.assertEqual(label["span"], step, what)
                self.assertLessEqual(label["box"]["right"], label["cell"]["right"] + 0.5, (what, label))
                self.assertLessEqual(label["box"]["right"], following["box"]["left"] + 0.5, (what, label))
            self.assertLessEqual(labels[-1]["box"]["right"], labels[-1]["cell"]["right"] + 0.5, what)
            # The month going on is the last, and marked partial with its days.
            self.assertEqual([c["partial"] for c in columns], [False] * (len(columns) - 1) + [True], what)
            self.assertIn("repeating-linear-gradient", columns[-1]["pattern"], what)
            self.assertEqual({c["pattern"] for c in columns[:-1]}, {"none"}, what)
            self.assertEqual(chart["note"], "2026-12 so far: 22 of 31 days", what)
        for text in boxes["texts"]:
            self.assertGreaterEqual(text["ratio"], 4.5, text["what"])
        for mark in boxes["marks"]:
            self.assertGreaterEqual(mark["ratio"], 3.0, mark["what"])

    def check_screenshot(self, browser, name, width):
        """The whole page as a PNG, for a person to look at."""
        path = os.path.join(ARTIFACTS, name + ".png")
        browser.screenshot(path)
        with open(path, "rb") as f:
            header = f.read(24)
        self.assertEqual(header[:8], b"\x89PNG\r\n\x1a\n", name)
        self.assertEqual(struct.unpack(">I", header[16:20])[0], width, name)

    def test_a_printed_copy(self):
        os.makedirs(ARTIFACTS, exist_ok=True)
        pdf = os.path.join(ARTIFACTS, "printed.pdf")
        chromium(self.page, "--print-to-pdf=" + pdf, "--no-pdf-header-footer")
        with open(pdf, "rb") as f:
            self.assertEqual(f.read(5), b"%PDF-")
        shutil.copy(self.page, os.path.join(ARTIFACTS, "stats.html"))
        print("screenshots in " + ARTIFACTS, file=sys.stderr)


if __name__ == "__main__":
    if not CHROMIUM:
        print("chromium is not installed: skipped (scripts/install-deps.sh installs it)")
        sys.exit(77)
    unittest.main()
