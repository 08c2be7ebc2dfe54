#!/usr/bin/env python3
"""The HTML report opened in a real browser: headless Chromium.

    html_browser_test.py SOURCE_DIR BUILD_DIR PELTRANO_BINARY

A statistics run over the worked BBS writes the page with --html=. Chromium
loads it from a file, and the DOM it built is checked against PELTRANO.RPT
of the same run (every number, in the report's order) and for the hostile
name shown as text. Screenshots at a desktop and a phone width, the desktop
also in dark mode, and a printed PDF are written to
BUILD_DIR/artifacts/html-report/ for a person to look at.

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
import worked_bbs  # noqa: E402

CHROMIUM = shutil.which("chromium") or shutil.which("chromium-browser")
ARTIFACTS = os.path.join(BUILD, "artifacts", "html-report")
SIZES = {"desktop": (1280, 900), "phone": (390, 844)}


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
    """The page's headings and table rows as text, in document order."""

    def __init__(self):
        super().__init__()
        self.items, self.elements, self.cell, self.row = [], [], None, None

    def handle_starttag(self, tag, attrs):
        self.elements.append(tag)
        if tag == "tr":
            self.row = []
        elif tag in ("td", "th", "h3") and self.cell is None:
            self.cell = ""

    def handle_endtag(self, tag):
        if tag in ("td", "th") and self.row is not None and self.cell is not None:
            self.row.append(self.cell.strip())
            self.cell = None
        elif tag == "h3":
            self.items.append(("h3", self.cell.strip()))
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
        folder = cls.tmp.name
        result = worked_bbs.run(BINARY, folder, worked_bbs.make(folder, SOURCE), "--html=stats.html")
        assert result.returncode == 0, result.stderr
        cls.page = os.path.join(folder, "stats.html")
        cls.report = worked_bbs.read_report(os.path.join(folder, "PELTRANO.RPT"))
        with open(cls.page, encoding="utf-8") as f:
            cls.source = f.read()
        cls.dom = chromium(cls.page, "--dump-dom")

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def test_the_numbers_of_the_report_in_its_order(self):
        parsed = Tables()
        parsed.feed(self.dom)
        rows = [item for kind, item in parsed.items if kind == "tr"]
        headings = [item for kind, item in parsed.items if kind == "h3"]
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
        # The user blocks, then "Over time" with a block per user in the history.
        over_time = [h for h in headings if not re.match(r"\d+\) ", h)]
        self.assertEqual(headings[:len(headings) - len(over_time)],
                         ["%d) %s" % (int(u["number"]), u["name"]) for u in report["users"]])
        self.assertEqual(over_time, sorted(over_time, key=lambda name: name.encode("utf-8")))
        self.assertIn("JOHN DOE", over_time)
        blocks = [[[c["name"], str(c["messages"]), added(c["messages"], u["name"] == worked_bbs.HOSTILE_NAME), ""]
                   for c in u["conferences"]] for u in report["users"]]
        expected = [row for user, block in zip(report["users"], blocks) if block for row in
                    [["Conference", "Messages", "This run", "Bar"]] + block +
                    [["Total", str(user["messages"]), added(user["messages"], user["name"] == worked_bbs.HOSTILE_NAME),
                      ""]]]
        after_user_chart = rows[rows.index(["No.", "User", "Messages", "This run", "Bar"]) + 1 + len(users):]
        months = after_user_chart.index(["Month", "Messages"])
        self.assertEqual(after_user_chart[:months], expected)
        # Over time: one month in this log, all users together first.
        month_total = after_user_chart[months + 1:months + 3]
        self.assertEqual(month_total[0][0], "2026-12")
        self.assertEqual(month_total[1][0], "Total")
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

    def test_screenshots_at_desktop_and_phone_width(self):
        os.makedirs(ARTIFACTS, exist_ok=True)
        shots = [(name, size, []) for name, size in SIZES.items()]
        shots.append(("desktop-dark", SIZES["desktop"], ["--force-dark-mode"]))
        for name, (width, height), options in shots:
            path = os.path.join(ARTIFACTS, name + ".png")
            if os.path.exists(path):
                os.remove(path)
            chromium(self.page, "--screenshot=" + path, "--window-size=%d,%d" % (width, height), *options)
            with open(path, "rb") as f:
                header = f.read(24)
            self.assertEqual(header[:8], b"\x89PNG\r\n\x1a\n", name)
            self.assertEqual(struct.unpack(">II", header[16:24]), (width, height), name)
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
