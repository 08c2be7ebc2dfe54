"""The window library in a real terminal: glyphs, colours, the highlight bar
moving on a key press, and the last screen left in sight at the end."""

import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from term_harness import KEYS, Terminal, check  # noqa: E402


def demo_path(build_dir):
    return os.path.abspath(os.path.join(build_dir, "tests", "terminal", "window_demo"))


def test_glyphs_colours_and_highlight(demo, folder):
    with Terminal([demo], cwd=folder) as term:
        term.wait_for("[ Window demo ]")
        term.wait_for(lambda: term.cell(5, 11).bg == "white")  # the bar on item 1
        # Code page 437 177 and the double-line frame as their Unicode glyphs.
        check(term.cell(1, 1).data == "\u2592", "background glyph %r" % term.cell(1, 1).data, term)
        check(term.row(4)[9:13] == "\u2554\u2550[ ", "frame top %r" % term.row(4)[9:13], term)
        check(term.cell(9, 10).data == "\u255a" and term.cell(9, 69).data == "\u255d",
              "frame bottom corners", term)
        check(term.colours(1, 1) == ("black", "white"), "background 0 on 7: %s" % (term.colours(1, 1),), term)
        # The window is 15 on 2, the shadow black on black.
        check(term.colours(7, 12) == ("brightwhite", "green"), "window colours %s" % (term.colours(7, 12),), term)
        check(term.colours(4, 10) == ("brightwhite", "green"), "frame colours %s" % (term.colours(4, 10),), term)
        check(term.cell(6, 70).bg == "black" and term.cell(10, 40).bg == "black", "shadow", term)
        # Attribute bit 7 blinks.
        check(term.blinking(25, 1) and term.colours(25, 1) == ("red", "blue"),
              "blinking label %s blink=%s" % (term.colours(25, 1), term.blinking(25, 1)), term)
        check(not term.blinking(7, 12), "the window does not blink", term)

        # The bar: black on light grey across the interior of item 1's row.
        check(term.row(5)[10:68].strip() == "First item", "item 1 %r" % term.row(5), term)
        check(all(term.colours(5, c) == ("black", "white") for c in range(11, 69)),
              "bar on item 1", term)
        term.send(KEYS["down"])
        term.wait_for(lambda: term.cell(6, 11).bg == "white")
        check(term.cell(5, 11).bg == "green", "bar left item 1", term)
        term.send(KEYS["enter"])
        term.wait_for("Chosen: Second item")
        check(term.colours(24, 2) == ("brightbrown", "blue"), "14 on 1: %s" % (term.colours(24, 2),), term)

        term.send(KEYS["esc"])
        status = term.wait_exit()
        check(status == 0, "exit status %s" % status, term)
        # The last screen stays in sight, the end line below it.
        text = term.text()
        check("Chosen: Second item" in text and "\u2592\u2592\u2592" in text, "last screen kept", term)
        last = term.last_line()
        check(term.row(last).startswith("Window demo ended.") and term.row(last - 1).startswith("blinking"),
              "the end line follows the last screen", term)
        check(b"\x1b[?1049l" in term.output, "alternate screen left", term)


def test_a_program_that_draws_nothing_leaves_the_terminal_alone(demo, folder):
    with Terminal([demo, "--quick"], cwd=folder) as term:
        status = term.wait_exit()
        check(status == 0, "quick exit status %s" % status, term)
        check(b"\x1b[?1049h" not in term.output and b"\x1b[?1h" not in term.output,
              "full-screen mode entered: %r" % term.output, term)
        # Control bytes in an end line show as their glyphs, never act (the
        # console, writing the line into the screen, rang the bell for BEL).
        check(b"\x1b" not in term.output, "raw bytes: %r" % term.output, term)
        check("Window demo: nothing to draw \u2190[2J\u2190[31m\u2022." in term.text(), "end line", term)


def test_shell_gets_the_normal_terminal_and_the_screen_comes_back(demo, folder):
    env = dict(os.environ, COMSPEC="/bin/sh", PS1="shell$ ")
    with Terminal([demo], cwd=folder, env=env) as term:
        term.wait_for(lambda: term.cell(5, 11).bg == "white")
        term.send(KEYS["down"] + KEYS["down"] + KEYS["enter"])
        term.wait_for("shell$")
        check(b"\x1b[?1049l" in term.output, "normal screen for the shell", term)
        term.send("stty -a | tr ' ' '\\n' | grep -x -e icanon -e echo | tr '\\n' +; echo; exit\r")
        # (pyte keeps no second screen: the redraw soon covers the shell's
        # lines, so they are looked for in what the terminal received.)
        term.wait_for(lambda: b"icanon+echo+" in term.output)
        term.wait_for("Chosen: Run a shell")
        term.wait_for(lambda: term.cell(7, 11).bg == "white" and "\u2554\u2550[ Window demo ]" in term.text())
        check(term.cell(1, 1).data == "\u2592" and "shell$" not in term.text(), "screen redrawn", term)
        term.send(KEYS["esc"])
        check(term.wait_exit() == 0, "exit after the shell", term)


def main():
    build_dir = sys.argv[2]
    demo = demo_path(build_dir)
    with tempfile.TemporaryDirectory() as folder:
        for test in (test_glyphs_colours_and_highlight, test_a_program_that_draws_nothing_leaves_the_terminal_alone,
                     test_shell_gets_the_normal_terminal_and_the_screen_comes_back):
            test(demo, folder)
            print("ok", test.__name__)


if __name__ == "__main__":
    main()
