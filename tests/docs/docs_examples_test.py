#!/usr/bin/env python3
"""Every example in README.md and in the manual page works as printed.

    docs_examples_test.py SOURCE_DIR BUILD_DIR PELTRANO_BINARY

The examples are written for a sysop's machine: a BBS whose DOS drive C:
is /srv/bbs/c, the data folder /srv/bbs/c/peltrano, the program installed
under /usr/local. The test builds that machine in a temporary folder (the
sample BBS of examples/bbs as the BBS, its PELTRANO.LST standing for the
names a sysop enters with the menu) and runs the examples there, with
/srv/bbs and /usr/local standing for their folders inside it.

How an example is run follows from its fence (README) or block (manual):
  sh       the block as one script; it must exit 0.
  console  a transcript: "$ " lines are commands, run in one shell in turn;
           the lines after each are its exact output (stdout and stderr).
  crontab  the command part of each line, run as cron runs it (/bin/sh,
           from the home folder, with cron's PATH or the crontab's own
           NAME=value lines); it must exit 0 and print nothing, so that
           cron sends no mail.
  bat      a DOS batch line "UNIX command": the Linux command, as crontab.
  other    not run (file layouts, log entries).
A block right after "<!-- docs-test: skip (why) -->" (README) or
'.\\" docs-test: skip (why)' (manual) is not run: the menu needs a person at
a terminal, and dpkg changes the machine. The README's commands that run
the test suite itself are left out too. Fences may be indented (a block in
a list item).

Besides, the README's install from source is checked to install what it
says, and its uninstall command to remove every file that install put
there, as build/install_manifest.txt listed them.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE, BUILD, BINARY = sys.argv[1:4]
del sys.argv[1:4]

SKIP_MARK = re.compile(r"docs-test: skip")
# Lines that run the test suite, which holds this test.
SUITE_LINES = re.compile(r"^\s*(\./scripts/test\.sh|cd build && ctest)\b")
CRON_LINE = re.compile(r"^\s*(\S+\s+){5}(?P<command>.*)$")
CRON_ENVIRONMENT = re.compile(r"^\s*(?P<name>[A-Za-z_][A-Za-z0-9_]*)\s*=\s*(?P<value>.*)$")
INSTALL_LINE = re.compile(r"^cmake --install build --prefix /usr/local\b", re.M)
UNINSTALL_LINE = re.compile(r"^rm -rf /usr/local/share/peltrano\b", re.M)


def run_shell(script, cwd, env, shell="/bin/sh"):
    return subprocess.run([shell, "-c", script], cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=240)


class Machine:
    """A sysop's machine inside a temporary folder."""

    def __init__(self, tmp):
        self.root = os.path.join(tmp, "root")
        self.home = os.path.join(self.root, "home", "bbs")
        drive_c = os.path.join(self.root, "srv", "bbs", "c")
        os.makedirs(self.home)
        shutil.copytree(os.path.join(SOURCE, "examples", "bbs", "PCB"), os.path.join(drive_c, "PCB"))
        os.makedirs(os.path.join(drive_c, "peltrano"))
        shutil.copy(os.path.join(SOURCE, "examples", "bbs", "PELTRANO.LST"),
                    os.path.join(drive_c, "peltrano"))

    def mapped(self, text):
        for folder in ("/srv/bbs", "/usr/local", "/usr/share/doc/peltrano"):
            text = re.sub(r"(?<![\w/.])" + re.escape(folder) + r"(?=[/\s\"']|$)",
                          self.root + folder, text, flags=re.M)
        return text

    def env(self, path_first):
        env = dict(os.environ)
        env["HOME"] = self.home
        env["PATH"] = os.pathsep.join(path_first + [env.get("PATH", "/usr/bin:/bin")])
        env.pop("TERM", None)
        env["TMPDIR"] = os.path.join(self.root, "tmp")
        os.makedirs(env["TMPDIR"], exist_ok=True)
        return env

    def cron_env(self):
        # cron's own PATH, with this machine's /usr/local/bin where the
        # installed copy lives.
        env = self.env([])
        env["PATH"] = os.pathsep.join([os.path.join(self.root, "usr/local/bin"), "/usr/bin", "/bin"])
        return env


def transcript_steps(lines):
    """[(command, expected output lines)] of a console transcript."""
    steps = []
    for line in lines:
        if line.startswith("$ "):
            steps.append((line[2:], []))
        elif steps:
            steps[-1][1].append(line)
    return steps


def trimmed(lines):
    lines = list(lines)
    while lines and not lines[-1].strip():
        lines.pop()
    return lines


class ExampleRunner:
    def __init__(self, case, machine, cwd, path_first):
        self.case, self.machine, self.cwd = case, machine, cwd
        self.env = machine.env(path_first)

    def run(self, kind, lines, where):
        if kind == "sh":
            script = "\n".join(l for l in lines if not SUITE_LINES.match(l))
            result = run_shell(self.machine.mapped(script), self.cwd, self.env)
            self.case.assertEqual(result.returncode, 0,
                                  f"{where}: the block failed:\n{script}\n{result.stdout.decode(errors='replace')}")
            return result.stdout.decode(errors="replace")
        if kind == "console":
            self.transcript(lines, where)
        elif kind in ("crontab", "bat"):
            cron_env = self.machine.cron_env()
            for line in lines:
                if not line.strip() or line.lstrip().startswith("#"):
                    continue
                setting = CRON_ENVIRONMENT.match(line) if kind == "crontab" else None
                if setting:
                    cron_env[setting.group("name")] = self.machine.mapped(setting.group("value"))
                    continue
                if kind == "bat":
                    self.case.assertRegex(line, r"^UNIX ", f"{where}: a batch line that is not UNIX ...")
                    command = line[len("UNIX "):]
                else:
                    match = CRON_LINE.match(line)
                    self.case.assertIsNotNone(match, f"{where}: not a crontab line: {line}")
                    command = match.group("command")
                    self.case.assertNotIn("%", command, f"{where}: cron turns % into a line end")
                result = run_shell(self.machine.mapped(command), self.machine.home, cron_env)
                output = result.stdout.decode(errors="replace")
                self.case.assertEqual((result.returncode, output), (0, ""),
                                      f"{where}: {line}\nprinted:\n{output}")
        return ""

    def transcript(self, lines, where):
        steps = transcript_steps(lines)
        marker = "\x1eSTEP"
        script = "".join(f"printf '\\n{marker}\\n'\n{self.machine.mapped(command)}\n"
                         for command, _ in steps)
        result = run_shell(script, self.cwd, self.env, shell="/bin/bash")
        printed = result.stdout.decode("cp437").replace("\r", "").split(f"\n{marker}\n")[1:]
        self.case.assertEqual(len(printed), len(steps), f"{where}: the transcript stopped early")
        for (command, expected), output in zip(steps, printed):
            got = trimmed(output.replace(self.machine.root, "").split("\n"))
            self.case.assertEqual(got, trimmed(expected), f"{where}: $ {command}")


# ---- README.md -----------------------------------------------------------

def readme_blocks(text):
    """[(kind, lines, line number, skipped)] of the fenced blocks."""
    blocks, lines = [], text.split("\n")
    i = 0
    while i < len(lines):
        fence = re.match(r"^(\s*)```(\w*)\s*$", lines[i])
        if not fence:
            i += 1
            continue
        start, indent = i, len(fence.group(1))
        previous = next((l for l in reversed(lines[:start]) if l.strip()), "")
        body = []
        i += 1
        while i < len(lines) and lines[i].strip() != "```":
            body.append(lines[i][indent:] if lines[i][:indent].strip() == "" else lines[i])
            i += 1
        blocks.append((fence.group(2), body, start + 1, bool(SKIP_MARK.search(previous))))
        i += 1
    return blocks


def copy_of_source(destination):
    def ignored(folder, names):
        if os.path.abspath(folder) == os.path.abspath(SOURCE):
            return [n for n in names if n.startswith("build") or n == ".git"]
        return []
    shutil.copytree(SOURCE, destination, ignore=ignored, symlinks=True)


class ReadmeExamples(unittest.TestCase):
    def test_every_readme_example_works_as_printed_from_a_fresh_copy(self):
        with tempfile.TemporaryDirectory(prefix="peltrano-docs.") as tmp:
            machine = Machine(tmp)
            repo = os.path.join(tmp, "repo")
            copy_of_source(repo)
            runner = ExampleRunner(self, machine, repo, [os.path.join(machine.root, "usr/local/bin")])
            with open(os.path.join(SOURCE, "README.md"), encoding="utf-8") as f:
                blocks = readme_blocks(f.read())
            ran = set()
            prefix = os.path.join(machine.root, "usr/local")
            manifest = None
            for kind, lines, line, skipped in blocks:
                if skipped:
                    continue
                output = runner.run(kind, lines, f"README.md:{line}")
                ran.add(kind)
                text = "\n".join(lines)
                if kind == "sh" and INSTALL_LINE.search(text) and manifest is None:
                    manifest = self.check_installed(repo, prefix)
                if kind == "sh" and UNINSTALL_LINE.search(text):
                    self.assertIsNotNone(manifest, "the uninstall comes before any install")
                    left = [path for path in manifest if os.path.lexists(path)]
                    self.assertEqual(left, [], f"README.md:{line}: the uninstall leaves these")
                    ran.add("uninstall")
                if any(l.startswith("./scripts/demo.sh") for l in lines):
                    self.assertIn("Done!  See PELTRANO.RPT for statistics.", output,
                                  "the demo shows a finished run")
                    self.assertIn("Peltrano v1.0 User Report", output, "the demo shows the report")
            self.assertTrue({"sh", "console", "crontab", "bat", "uninstall"} <= ran, ran)
            # The nightly recipes ran in the data folder.
            self.assertTrue(os.path.isfile(os.path.join(machine.root, "srv/bbs/c/peltrano/PELTRANO.RPT")))

    def check_installed(self, repo, prefix):
        """What the install put under `prefix`, checked; its files, as
        the install's manifest lists them."""
        for installed in ("bin/peltrano", "share/man/man1/peltrano.1.gz",
                          "bin/peltrano-nodes", "share/man/man1/peltrano-nodes.1.gz",
                          "share/doc/peltrano/README.md", "share/doc/peltrano/docs/error-log.md",
                          "lib/systemd/system/peltrano@.service", "lib/systemd/system/peltrano@.timer",
                          "share/peltrano/instance.conf"):
            self.assertTrue(os.path.isfile(os.path.join(prefix, installed)), installed)
        # The doc folder holds what a sysop reads, and README's links work there.
        doc = os.path.join(prefix, "share/doc/peltrano")
        with open(os.path.join(doc, "README.md"), encoding="utf-8") as f:
            for target in re.findall(r"\]\(([^)#][^)]*)\)", f.read()):
                self.assertTrue(os.path.isfile(os.path.join(doc, target)), f"README link {target}")
        self.assertFalse(os.path.exists(os.path.join(doc, "docs/robustness.md")))
        self.assertTrue(os.path.isfile(os.path.join(doc, "examples/bbs/PCB/PCBOARD.DAT")))
        with open(os.path.join(repo, "build", "install_manifest.txt"), encoding="utf-8") as f:
            manifest = [path for path in f.read().split("\n") if path]
        self.assertTrue(all(path.startswith(prefix + "/") for path in manifest), manifest)
        return manifest


# ---- the manual page -----------------------------------------------------

MANUAL = os.path.join(SOURCE, "docs", "peltrano.1")
ROFF_ESCAPES = [(r"\e", "\\"), (r"\-", "-"), (r"\(aq", "'"), (r"\(dq", '"'), (r"\&", ""), (r"\(ti", "~")]


def unescaped(line):
    out, i = [], 0
    while i < len(line):
        for escape, plain in ROFF_ESCAPES:
            if line.startswith(escape, i):
                out.append(plain)
                i += len(escape)
                break
        else:
            out.append(line[i])
            i += 1
    return "".join(out)


def manual_examples():
    """[(lines, line number, skipped)] of the .EX blocks under EXAMPLES."""
    with open(MANUAL, encoding="utf-8") as f:
        lines = f.read().split("\n")
    blocks, in_examples, skipped = [], False, False
    for number, line in enumerate(lines, 1):
        if line.startswith(".SH"):
            in_examples = line.strip() == ".SH EXAMPLES"
        elif in_examples and SKIP_MARK.search(line) and line.startswith('.\\"'):
            skipped = True
        elif in_examples and line == ".EX":
            blocks.append(([], number, skipped))
            skipped = False
        elif in_examples and line == ".EE":
            blocks[-1] = blocks[-1] + ("done",)
        elif in_examples and blocks and len(blocks[-1]) == 3:
            blocks[-1][0].append(unescaped(line))
    return [b[:3] for b in blocks]


def rendered_manual(width=80):
    env = dict(os.environ, MANWIDTH=str(width), MAN_KEEP_FORMATTING="")
    result = subprocess.run(["man", "--warnings", "-l", MANUAL], env=env, stdin=subprocess.DEVNULL,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    return result.returncode, result.stdout.decode("utf-8"), result.stderr.decode("utf-8")


class ManualPage(unittest.TestCase):
    def test_manual_page_renders_without_warnings(self):
        status, text, warnings = rendered_manual()
        self.assertEqual((status, warnings), (0, ""))
        # The usual sections, in the usual order.
        sections = ["NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "EXIT STATUS", "ENVIRONMENT",
                    "FILES", "EXAMPLES", "DIAGNOSTICS", "BUGS", "SEE ALSO", "COPYRIGHT"]
        self.assertEqual(re.findall(r"(?m)^([A-Z][A-Z ]+)$", text)[:len(sections)], sections)
        groff = subprocess.run(["groff", "-man", "-Tutf8", "-ww", "-z", MANUAL],
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.assertEqual((groff.returncode, groff.stderr.decode()), (0, ""))

    def test_every_manual_example_works_as_printed(self):
        _, text, _ = rendered_manual(width=200)
        shown = {line.strip() for line in text.split("\n")}
        examples = manual_examples()
        self.assertGreaterEqual(len(examples), 4)
        with tempfile.TemporaryDirectory(prefix="peltrano-man.") as tmp:
            machine = Machine(tmp)
            os.makedirs(os.path.join(machine.root, "usr/local/bin"))
            os.symlink(os.path.abspath(BINARY), os.path.join(machine.root, "usr/local/bin/peltrano"))
            # The sample BBS where the package puts it.
            os.makedirs(os.path.join(machine.root, "usr/share/doc/peltrano"))
            os.symlink(os.path.join(SOURCE, "examples"), os.path.join(machine.root, "usr/share/doc/peltrano/examples"))
            work = os.path.join(tmp, "source")
            os.makedirs(work)
            os.symlink(os.path.join(SOURCE, "examples"), os.path.join(work, "examples"))
            runner = ExampleRunner(self, machine, work, [os.path.join(machine.root, "usr/local/bin")])
            for lines, number, skipped in examples:
                for line in lines:
                    self.assertIn(line.strip(), shown, f"peltrano.1:{number}: shown otherwise")
                if skipped:
                    continue
                kind = "console" if lines[0].startswith("$ ") else "crontab"
                runner.run(kind, lines, f"peltrano.1:{number}")


# ---- error and location numbers ------------------------------------------

def numbers_in_table(markdown, heading):
    section = markdown.split(heading, 1)[1].split("\n## ", 1)[0]
    found = set()
    for cells in re.findall(r"(?m)^\| *([0-9][0-9, ]*) *\|", section):
        found |= {int(n) for n in re.findall(r"\d+", cells)}
    return found


def location_numbers_in_code():
    with open(os.path.join(SOURCE, "core", "locations.h"), encoding="utf-8") as f:
        return {int(n) for n in re.findall(r"constexpr int k\w+ = (\d+);", f.read())}


def error_numbers_in_code():
    numbers = set()
    for folder, _, names in os.walk(SOURCE):
        if os.path.relpath(folder, SOURCE).split(os.sep)[0] in ("tests", "bench", "fuzz") or \
                os.path.basename(folder).startswith("build"):
            continue
        for name in names:
            if not name.endswith((".h", ".cpp")):
                continue
            with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as f:
                code = f.read()
            constants = dict(re.findall(r"constexpr int (k\w+) = (\d+);", code))
            if name == "file_system.h":
                numbers |= {int(v) for k, v in constants.items() if k != "kNone"}
            for raised in re.findall(r"RaiseError\((k\w+)", code):
                if raised in constants:
                    numbers.add(int(constants[raised]))
    return numbers


class ErrorNumbers(unittest.TestCase):
    def setUp(self):
        with open(os.path.join(SOURCE, "docs", "error-log.md"), encoding="utf-8") as f:
            self.error_log = f.read()
        _, self.manual, _ = rendered_manual(width=200)

    def test_every_location_number_is_documented_and_every_documented_one_exists(self):
        in_code = location_numbers_in_code()
        self.assertEqual(numbers_in_table(self.error_log, "## Location numbers"), in_code)
        manual = self.manual.split("Location numbers", 1)[1].split("SEE ALSO", 1)[0]
        self.assertEqual({int(n) for n in re.findall(r"(?<![\d-])([1-9]\d\d)(?!\d)", manual)}, in_code)

    def test_every_error_number_raised_is_documented(self):
        documented = numbers_in_table(self.error_log, "## Error numbers")
        missing = error_numbers_in_code() - documented
        self.assertEqual(missing, set(), "error numbers raised but not in docs/error-log.md")
        manual = self.manual.split("Error numbers", 1)[1].split("Location numbers", 1)[0]
        listed = {int(n) for n in re.findall(r"(?m)^\s+(\d+)\s", manual)}
        self.assertEqual(error_numbers_in_code() - listed, set(), "not in the manual page")
        for signal_status in (129, 130, 143):
            self.assertIn(str(signal_status), manual)


if __name__ == "__main__":
    unittest.main(verbosity=2)
