"""Taking over and handing back the terminal: restored after a signal, a
message on a terminal that is too small, nothing at all for a program that
ends before it draws."""

import os
import signal
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from term_harness import KEYS, Terminal, check  # noqa: E402


def demo_path(build_dir):
    return os.path.abspath(os.path.join(build_dir, "tests", "terminal", "window_demo"))


def wait_for_child(term, timeout=10.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        children = term.children()
        if children:
            return children[0]
        term.pump(0.05)
    raise AssertionError("the shell never started the program")


def test_terminal_is_restored_after_a_signal(demo, folder):
    # SIGTERM from outside; SIGINT the way a sysop sends it, Ctrl+C.
    for sig, status in ((signal.SIGTERM, 143), (signal.SIGINT, 130)):
        # The shell lives on past Ctrl+C to report the status and the modes.
        script = 'trap "true" INT; "$0"; echo "status=$?"; stty -a'
        with Terminal(["/bin/sh", "-c", script, demo], cwd=folder) as term:
            program = wait_for_child(term)
            term.wait_for("[ Window demo ]")
            term.wait_for(lambda: term.cell(5, 11).bg == "white")
            if sig == signal.SIGINT:
                term.send(b"\x03")
            else:
                term.kill(sig, program)
            term.wait_exit()
            text = term.text()
            check("status=%d" % status in text, "exit status after signal %d" % sig, term)
            check("Program Aborted; See PELTRANO.ERR for details." in text, "end line after signal", term)
            # Back in the normal mode: line editing and echo on, cursor shown.
            check(" icanon" in text and " echo " in text and "-icanon" not in text and "-echo " not in text,
                  "terminal modes after signal %d" % sig, term)
            check(term.output.rfind(b"\x1b[?25h") > term.output.rfind(b"\x1b[?25l"), "cursor shown", term)
            check(term.output.rfind(b"\x1b[?1049l") > term.output.rfind(b"\x1b[?1049h"), "normal screen", term)
            # The last screen is written again on the normal screen, above the
            # end lines.
            after = term.output[term.output.rfind(b"\x1b[?1049l"):]
            check("\u2554\u2550[ Window demo ]".encode() in after, "last screen kept after signal %d" % sig, term)
        with open(os.path.join(folder, "PELTRANO.ERR"), "rb") as log:
            entry = log.read()
        check(b"Peltrano Error %d at Program Line 900" % status in entry, "error log %r" % entry)
        os.remove(os.path.join(folder, "PELTRANO.ERR"))


def test_too_small_terminal_gets_a_message_until_it_is_large_enough(demo, folder):
    with Terminal([demo], cwd=folder, rows=20, cols=60) as term:
        term.wait_for("needs a terminal of at least 80 x 25")
        check("this one is 60 x 20" in term.text().replace("\n", ""), "size in the message", term)
        term.resize(25, 80)
        term.wait_for("[ Window demo ]")
        term.wait_for(lambda: term.cell(5, 11).bg == "white")
        check(term.cell(1, 1).data == "\u2592" and "needs a terminal" not in term.text(), "redrawn", term)
        term.send(KEYS["esc"])
        check(term.wait_exit() == 0, "exit after resize", term)


def test_help_screen_never_enters_full_screen_mode(peltrano, folder):
    with Terminal([peltrano, "/H"], cwd=folder) as term:
        status = term.wait_exit()
        check(status == 0, "help exit status %s" % status, term)
        check(b"\x1b[?1049h" not in term.output, "full-screen mode for the help screen", term)
        check(term.text().strip() != "", "help screen shown", term)


def main():
    peltrano, build_dir = os.path.abspath(sys.argv[1]), sys.argv[2]
    demo = demo_path(build_dir)
    with tempfile.TemporaryDirectory() as folder:
        test_terminal_is_restored_after_a_signal(demo, folder)
        print("ok test_terminal_is_restored_after_a_signal")
        test_too_small_terminal_gets_a_message_until_it_is_large_enough(demo, folder)
        print("ok test_too_small_terminal_gets_a_message_until_it_is_large_enough")
        test_help_screen_never_enters_full_screen_mode(peltrano, folder)
        print("ok test_help_screen_never_enters_full_screen_mode")


if __name__ == "__main__":
    main()
