#!/usr/bin/python3
"""Drawing overhead of a long run: bench/draw_overhead_bench in a terminal
against the same run headless.

    /usr/bin/python3 bench/draw_overhead.py build/bench/draw_overhead_bench [lines] [runs]

The terminal run happens in tmux (a real terminal emulator, 80 x 25) when
tmux is installed, and also on a bare pseudo-terminal whose output is read
and thrown away. Prints the best of `runs` for each and the overhead."""

import os
import pty
import select
import shutil
import subprocess
import sys
import tempfile
import time


def best(values):
    return min(values)


def read_result(path):
    with open(path) as f:
        fields = dict(item.split("=") for item in f.read().split())
    os.remove(path)
    return fields


def headless(binary, lines, result):
    subprocess.run([binary, str(lines), result], stdout=subprocess.DEVNULL, stdin=subprocess.DEVNULL, check=True)
    return read_result(result)


def bare_pty(binary, lines, result):
    pid, fd = pty.fork()
    if pid == 0:
        os.environ["TERM"] = "xterm-256color"
        os.execv(binary, [binary, str(lines), result])
    import fcntl, struct, termios  # noqa: E401
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    while True:
        ready, _, _ = select.select([fd], [], [], 1.0)
        if ready:
            try:
                if not os.read(fd, 65536):
                    break
            except OSError:
                break
        elif os.waitpid(pid, os.WNOHANG)[0]:
            break
    os.waitpid(pid, 0) if not os.path.exists(result) else None
    os.close(fd)
    return read_result(result)


def in_tmux(binary, lines, result):
    session = "peltrano-bench-%d" % os.getpid()
    subprocess.run(["tmux", "-L", session, "new-session", "-d", "-x", "80", "-y", "25", "-s", session,
                    "env TERM=xterm-256color %s %d %s" % (binary, lines, result)], check=True)
    while not os.path.exists(result):
        time.sleep(0.05)
    time.sleep(0.1)
    subprocess.run(["tmux", "-L", session, "kill-server"], stderr=subprocess.DEVNULL)
    return read_result(result)


def main():
    binary = os.path.abspath(sys.argv[1])
    lines = int(sys.argv[2]) if len(sys.argv) > 2 else 1000000
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    with tempfile.TemporaryDirectory() as folder:
        result = os.path.join(folder, "result")
        modes = [("headless", headless), ("pty", bare_pty)]
        if shutil.which("tmux"):
            modes.append(("tmux", in_tmux))
        times = {}
        for name, run in modes:
            times[name] = best([float(run(binary, lines, result)["seconds"]) for _ in range(runs)])
        base = times["headless"]
        print("lines: %d, best of %d runs" % (lines, runs))
        for name, seconds in times.items():
            print("%-9s %.3f s  (%.1f ns a line)  overhead %+.1f%%" %
                  (name, seconds, seconds * 1e9 / lines, (seconds / base - 1) * 100))


if __name__ == "__main__":
    main()
