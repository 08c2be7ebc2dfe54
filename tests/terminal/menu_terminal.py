"""The menu's terminal tests: peltrano in a pseudo-terminal (term_harness),
keys typed as a sysop types them.

Each scenario gets a fresh folder with PCBOARD.DAT and the caller log it
names. The program's clock runs CLOCK_SPEED times as fast as the real one
(libfaketime), so its pauses and frames pass without the scenario waiting
them out; a scenario that races the program against real time (another
process holding a lock, a pause watched as it passes) asks for the real
clock.
"""
import glob
import os
import shutil
import sys
import tempfile
import time

from term_harness import KEYS, check  # noqa: F401  (check is for the scenarios)
from term_harness import Terminal as HarnessTerminal

CALLER_LOG = "CALLER"
CLOCK_SPEED = 10
# Preloaded into the program itself (not through the faketime wrapper), so
# that the process the scenario signals and ends is the program.
FAKETIME_LIBRARY = next(iter(sorted(glob.glob("/usr/lib/*/faketime/libfaketime.so.1"))), None)


def pcboard_dat(caller_log):
    lines = ["x"] * 95
    lines[29] = caller_log
    return "".join(line + "\r\n" for line in lines)


def list_file(names):
    """PELTRANO.LST holding the names, numbered from 1 (bytes)."""
    out = b""
    for number, name in enumerate(names, 1):
        if isinstance(name, str):
            name = name.encode("latin-1")
        out += b'"' + name + b'","' + b"%03d" % number + b'"\r\n'
    return out


class Folder:
    """A fresh BBS folder: PCBOARD.DAT naming CALLER, nothing else."""

    def __init__(self):
        self.path = tempfile.mkdtemp(prefix="peltrano-menu-")
        self.write("PCBOARD.DAT", pcboard_dat(CALLER_LOG))

    def write(self, name, data):
        if isinstance(data, str):
            data = data.encode("latin-1")
        with open(os.path.join(self.path, name), "wb") as f:
            f.write(data)

    def read(self, name):
        with open(os.path.join(self.path, name), "rb") as f:
            return f.read()

    def exists(self, name):
        return os.path.exists(os.path.join(self.path, name))

    def remove(self):
        shutil.rmtree(self.path, ignore_errors=True)


class Terminal(HarnessTerminal):
    """peltrano /F=PCBOARD.DAT /M in the folder, in a pseudo-terminal."""

    def __init__(self, binary, folder, arguments=("/M",), rows=25, columns=80, env=None, fake_time=None,
                 real_clock=False):
        argv = [binary, "/F=PCBOARD.DAT"] + list(arguments)
        start = "@" + fake_time if fake_time else "+0"
        speed = "" if real_clock else " x%d" % CLOCK_SPEED
        environment = dict(os.environ)
        environment.setdefault("ASAN_OPTIONS", "verify_asan_link_order=0")
        if (fake_time or not real_clock) and FAKETIME_LIBRARY:
            environment["LD_PRELOAD"] = FAKETIME_LIBRARY
            environment["FAKETIME"] = start + speed
        elif fake_time:
            raise AssertionError("libfaketime is not installed (scripts/install-deps.sh installs it)")
        environment.update(env or {})
        super().__init__(argv, env=environment, cwd=folder.path, rows=rows, cols=columns)

    def send(self, data):
        super().send(data)
        # A lone Esc is told apart from escape sequences by a short silence.
        time.sleep(0.08 if data in (b"\x1b", "\x1b") else 0.02)
        self.pump(0.02)

    def key(self, *names):
        for name in names:
            self.send(KEYS[name])

    def type(self, text):
        """Plain characters, as fast as a paste."""
        self.send(text)

    def quit_menu(self):
        """Esc in the menu, Enter on the quit dialog's "Yes": the exit status."""
        self.key("esc")
        self.wait_for("[ QUIT?  Please Confirm ]", row=16)
        self.key("enter")
        return self.wait_exit()

    def wait_for(self, text, timeout=10.0, row=None):
        if row is None:
            return super().wait_for(text, timeout)
        try:
            return super().wait_for(lambda: text in self.row(row), timeout)
        except AssertionError:
            raise AssertionError("row %d never showed %r; the screen shows:\n%s" % (row, text, self.text()))


def run(scenarios):
    """Runs each scenario(binary, build_dir, folder); reports and exits."""
    binary, build_dir = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    failed = 0
    for scenario in scenarios:
        folder = Folder()
        started = time.monotonic()
        try:
            scenario(binary, build_dir, folder)
            print("ok    %s (%.1fs)" % (scenario.__name__, time.monotonic() - started))
        except Exception as error:  # report every scenario, then fail
            failed += 1
            print("FAIL  %s: %s" % (scenario.__name__, error))
        finally:
            folder.remove()
    sys.exit(1 if failed else 0)
