"""Runs a program in an 80 x 25 pseudo-terminal and reads its screen back.

Used by the terminal tests (tests/terminal/*_test.py, run with Debian's
/usr/bin/python3, which has python3-pyte):

    with Terminal([binary, "/M"], cwd=folder) as term:
        term.wait_for("Peltrano v1.0")
        term.send(KEYS["down"])
        cell = term.cell(5, 12)          # rows and columns count from 1
        status = term.wait_exit()

Every wait is bounded; a wait that runs out fails with the screen as it
stood, so a broken test never hangs.
"""

import errno
import fcntl
import os
import pty
import select
import signal
import struct
import termios
import time

import pyte

# What a terminal of type xterm sends for the keys the program knows.
KEYS = {
    "enter": b"\r", "esc": b"\x1b", "tab": b"\t", "backspace": b"\x7f",
    "up": b"\x1b[A", "down": b"\x1b[B", "right": b"\x1b[C", "left": b"\x1b[D",
    "home": b"\x1b[H", "end": b"\x1b[F", "pgup": b"\x1b[5~", "pgdn": b"\x1b[6~",
    "ins": b"\x1b[2~", "del": b"\x1b[3~",
    "f1": b"\x1bOP", "f2": b"\x1bOQ", "f3": b"\x1bOR", "f4": b"\x1bOS",
    "f5": b"\x1b[15~", "f10": b"\x1b[21~",
}


_COLOUR_NAMES = ["black", "red", "green", "brown", "blue", "magenta", "cyan", "white"]


class _Screen(pyte.Screen):
    """pyte's screen, also remembering which cells were drawn blinking
    (pyte's cells have no blink attribute)."""

    def __init__(self, columns, lines):
        super().__init__(columns, lines)
        self.blink_on = False
        self.blinking = {}

    def select_graphic_rendition(self, *attrs, **kwargs):
        # pyte reads SGR 90-97 as bold plus the dark colour and never drops
        # that bold again; a terminal shows a bright colour and no bold.
        passed, bright = [], {}
        attrs = list(attrs) or [0]
        i = 0
        while i < len(attrs):
            attr = attrs[i]
            if attr in (38, 48):  # 256-colour and true-colour forms pass whole
                length = 3 if i + 1 < len(attrs) and attrs[i + 1] == 5 else 5
                passed += attrs[i:i + length]
                i += length
                continue
            if attr in (0, 25):
                self.blink_on = False
            elif attr == 5:
                self.blink_on = True
            if 90 <= attr <= 97:
                bright["fg"] = "bright" + _COLOUR_NAMES[attr - 90]
            elif 100 <= attr <= 107:
                bright["bg"] = "bright" + _COLOUR_NAMES[attr - 100]
            else:
                passed.append(attr)
            i += 1
        if passed:
            super().select_graphic_rendition(*passed, **kwargs)
        if bright:
            self.cursor.attrs = self.cursor.attrs._replace(**bright)

    def draw(self, data):
        for ch in data:
            super().draw(ch)
            self.blinking[(self.cursor.y, min(self.cursor.x, self.columns) - 1)] = self.blink_on


def alt(letter):
    return b"\x1b" + letter.encode()


class Terminal:
    def __init__(self, argv, env=None, cwd=None, rows=25, cols=80, term="xterm-256color"):
        self.rows, self.cols = rows, cols
        self.screen = _Screen(cols, rows)
        self.stream = pyte.ByteStream(self.screen)
        self.output = b""
        self.status = None
        environment = dict(os.environ if env is None else env)
        environment["TERM"] = term
        environment.setdefault("LANG", "C.UTF-8")
        environment.pop("LC_ALL", None)
        self.pid, self.fd = pty.fork()
        if self.pid == 0:  # the child: its terminal has the size before it starts
            try:
                fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))
                if cwd:
                    os.chdir(cwd)
                os.execvpe(argv[0], argv, environment)
            finally:
                os._exit(127)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def close(self):
        # SIGTERM first: a program with libfaketime preloaded leaves the
        # library's semaphore in /dev/shm when SIGKILL ends it, and a later
        # faketime of the same process id then fails.
        if self.status is None:
            try:
                os.kill(self.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            deadline = time.monotonic() + 2.0
            while time.monotonic() < deadline and self._reap(block=False) is None:
                self.pump(0.02)
        if self.status is None:
            try:
                os.kill(self.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            self._reap(block=True)
        # What libfaketime of this process left behind all the same.
        for leftover in ("faketime_shm_%d" % self.pid, "sem.faketime_sem_%d" % self.pid):
            try:
                os.remove(os.path.join("/dev/shm", leftover))
            except OSError:
                pass
        try:
            os.close(self.fd)
        except OSError:
            pass

    # Reading the terminal

    def pump(self, seconds=0.05, watch=None):
        """Feeds what the program wrote within `seconds` to the screen.

        With `watch`, the screen is looked at after each escape sequence
        too, and True is returned once `watch` held at any of those moments:
        a text that the program shows for a moment and then draws over (a
        status line's "Done!" for the length of a pause) may reach us in the
        same read as what replaced it, when the machine is busy.
        """
        seen = False
        deadline = time.monotonic() + seconds
        while True:
            left = deadline - time.monotonic()
            ready, _, _ = select.select([self.fd], [], [], max(left, 0))
            if not ready:
                return seen
            try:
                data = os.read(self.fd, 65536)
            except OSError as error:  # EIO: the program has gone and closed its side
                if error.errno == errno.EIO:
                    return seen
                raise
            if not data:
                return seen
            self.output += data
            if watch is None or seen:
                self.stream.feed(data)
                continue
            start = 0
            while start < len(data):
                end = data.find(b"\x1b", start + 1)
                end = len(data) if end < 0 else end
                self.stream.feed(data[start:end])
                start = end
                if not seen and watch():
                    seen = True

    def text(self):
        return "\n".join(self.screen.display)

    def row(self, row):
        return self.screen.display[row - 1]

    def last_line(self):
        """The lowest row that is not blank (rows count from 1)."""
        for row in range(self.rows, 0, -1):
            if self.row(row).strip():
                return row
        return 0

    def cell(self, row, column):
        """pyte's Char: data, fg, bg, bold, blink, reverse ..."""
        return self.screen.buffer[row - 1][column - 1]

    def colours(self, row, column):
        """(foreground, background) of a cell by pyte's names: black, red,
        green, brown, blue, magenta, cyan, white, their "bright" forms."""
        c = self.cell(row, column)
        return c.fg, c.bg

    def blinking(self, row, column):
        return self.screen.blinking.get((row - 1, column - 1), False)

    def cursor(self):
        return self.screen.cursor.y + 1, self.screen.cursor.x + 1

    def wait_for(self, text, timeout=10.0):
        """Waits until the screen shows `text` (or a predicate holds)."""
        deadline = time.monotonic() + timeout
        check = text if callable(text) else (lambda: text in self.text())
        while time.monotonic() < deadline:
            if self.pump(0.05, watch=check) or check():
                return
        raise AssertionError("the screen never showed %r; it shows:\n%s" % (text, self.text()))

    def settle(self, quiet=0.3, timeout=10.0):
        """Waits until the program has written nothing for `quiet` seconds."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            before = len(self.output)
            self.pump(quiet)
            if len(self.output) == before:
                return

    # Acting on the program

    def send(self, data):
        if isinstance(data, str):
            data = data.encode()
        os.write(self.fd, data)

    def resize(self, rows, cols):
        """Changes the terminal's size; the kernel tells the program (SIGWINCH)."""
        self.rows, self.cols = rows, cols
        self.screen.resize(rows, cols)
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))

    def kill(self, sig, pid=None):
        os.kill(self.pid if pid is None else pid, sig)

    def children(self):
        """Process ids of the program's children (for a program run by a shell)."""
        try:
            with open("/proc/%d/task/%d/children" % (self.pid, self.pid)) as f:
                return [int(p) for p in f.read().split()]
        except OSError:
            return []

    def _reap(self, block):
        pid, status = os.waitpid(self.pid, 0 if block else os.WNOHANG)
        if pid == 0:
            return None
        self.status = os.waitstatus_to_exitcode(status)
        return self.status

    def wait_exit(self, timeout=10.0):
        """The exit status (negative: the signal that killed it), reading the
        screen meanwhile; fails when the program does not end in time."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            self.pump(0.05)
            if self.status is not None or self._reap(block=False) is not None:
                self.pump(0.1)
                return self.status
        raise AssertionError("the program did not end; the screen shows:\n" + self.text())


def check(condition, message, term=None):
    """An assertion that shows the screen when it fails."""
    if not condition:
        raise AssertionError(message + ("\nscreen:\n" + term.text() if term else ""))
