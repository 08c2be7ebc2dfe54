"""The menu's terminal tests: peltrano in a pseudo-terminal, the screen read
back through pyte, keys typed as a sysop types them.

Each scenario gets a fresh folder with PCBOARD.DAT and the caller log it
names; the program's own pauses are real seconds, so scenarios are short.
"""
import fcntl
import os
import pty
import select
import shutil
import signal
import struct
import sys
import tempfile
import termios
import time

import pyte

KEYS = {
    "enter": b"\r",
    "esc": b"\x1b",
    # The cursor keys as a terminal sends them in keypad-transmit mode,
    # which the program's curses screen switches on.
    "up": b"\x1bOA",
    "down": b"\x1bOB",
    "right": b"\x1bOC",
    "left": b"\x1bOD",
    "f1": b"\x1bOP",
    "home": b"\x1b[H",
    "pgdn": b"\x1b[6~",
    "backspace": b"\x7f",
}

CALLER_LOG = "CALLER"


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


class Terminal:
    """peltrano /F=... /M in a pseudo-terminal of rows x columns."""

    def __init__(self, binary, folder, arguments=("/M",), rows=25, columns=80, env=None, fake_time=None):
        self.rows, self.columns = rows, columns
        self.screen = pyte.Screen(columns, rows)
        self.stream = pyte.ByteStream(self.screen)
        environment = dict(os.environ)
        environment.update({"TERM": "xterm-256color", "LANG": "C.UTF-8"})
        environment.pop("LC_ALL", None)
        environment.setdefault("ASAN_OPTIONS", "verify_asan_link_order=0")
        environment.update(env or {})
        argv = [binary, "/F=PCBOARD.DAT"] + list(arguments)
        if fake_time:
            argv = ["/usr/bin/faketime", "-f", "@" + fake_time] + argv
        self.pid, self.fd = pty.fork()
        if self.pid == 0:  # the child: its terminal has the size before it starts
            fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))
            os.chdir(folder.path)
            try:
                os.execve(argv[0], argv, environment)
            finally:
                os._exit(127)
        self.status = None

    def _set_size(self, rows, columns):
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))

    def resize(self, rows, columns):
        self.rows, self.columns = rows, columns
        self.screen.resize(rows, columns)
        self._set_size(rows, columns)
        os.kill(self.pid, signal.SIGWINCH)

    def pump(self, seconds=0.05):
        """Reads what the program draws for up to `seconds`."""
        end = time.monotonic() + seconds
        while True:
            left = end - time.monotonic()
            if left <= 0:
                return
            ready, _, _ = select.select([self.fd], [], [], left)
            if not ready:
                return
            try:
                data = os.read(self.fd, 65536)
            except OSError:
                return
            if not data:
                return
            self.stream.feed(data)

    def send(self, data):
        if isinstance(data, str):
            data = data.encode("utf-8")
        os.write(self.fd, data)
        # A lone Esc is told apart from escape sequences by a short silence.
        time.sleep(0.08 if data == b"\x1b" else 0.02)
        self.pump(0.02)

    def key(self, *names):
        for name in names:
            self.send(KEYS[name])

    def type(self, text):
        """Plain characters, as fast as a paste."""
        self.send(text)

    def row(self, number):
        """Screen row `number` (from 1) as text."""
        return self.screen.display[number - 1]

    def text(self):
        return "\n".join(self.screen.display)

    def wait_for(self, text, timeout=10.0, row=None):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            self.pump(0.05)
            shown = self.row(row) if row else self.text()
            if text in shown:
                return
        raise AssertionError("not on screen within %.0fs: %r\n%s" % (timeout, text, self.text()))

    def wait_exit(self, timeout=15.0):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            self.pump(0.05)
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid:
                self.pump(0.1)
                self.status = os.waitstatus_to_exitcode(status)
                return self.status
        self.kill()
        raise AssertionError("the program did not end within %.0fs\n%s" % (timeout, self.text()))

    def kill(self):
        try:
            os.kill(self.pid, signal.SIGKILL)
            os.waitpid(self.pid, 0)
        except (ProcessLookupError, ChildProcessError):
            pass


def check(condition, message, term=None):
    if not condition:
        raise AssertionError(message + ("\n" + term.text() if term else ""))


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
