"""Esc and extended keys at every prompt of the menu, and a terminal resized
while the menu is open: nothing changes that should not, nothing breaks."""
import os

from menu_terminal import Terminal, check, list_file, run


def bar_row(term):
    """The menu row (5 to 12) whose item carries the bar: pyte keeps colours."""
    for row in range(5, 13):
        if term.screen.buffer[row - 1][40].bg in ("white", "lightgray", "lightgrey", "grey", "gray"):
            return row
    return 0


def wait_bar(term, row, timeout=5.0):
    import time
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        term.pump(0.05)
        if bar_row(term) == row:
            return
    raise AssertionError("bar not on row %d (on %d)\n%s" % (row, bar_row(term), term.text()))


def esc_at_every_prompt(binary, build_dir, folder):
    folder.write("PELTRANO.LST", list_file(["ALICE"]))
    log_dir = os.path.join(folder.path, "bin")
    os.mkdir(log_dir)  # an empty PATH folder: a print would fail, none must happen
    term = Terminal(binary, folder, env={"PATH": log_dir})
    try:
        term.wait_for("|  1", row=23)
        wait_bar(term, 5)
        # Adding: Esc clears the typed text, F1 is ignored, Esc at the question leaves.
        term.key("enter")
        term.wait_for("Enter User Name ? ", row=23)
        term.type("bo")
        term.key("esc", "f1", "left")
        term.type("carol")
        term.key("enter")
        term.wait_for("Is this correct [Y/n] ? CAROL", row=23)
        term.key("f1", "down", "enter")
        term.key("esc")
        term.wait_for("|  1", row=23)
        wait_bar(term, 5)
        # Viewing: a single page; Esc closes it.
        term.key("down", "enter")
        term.wait_for("[ Return = Exit ]", row=19)
        term.key("esc")
        term.wait_for("View User Names in PELTRANO.LST", row=6)
        wait_bar(term, 6)
        # Printing: Esc at "Ready Printer" prints nothing.
        term.key("down", "enter")
        term.wait_for("Ready Printer and Press Any Key", row=23)
        term.key("esc")
        term.wait_for("|  1", row=23)
        wait_bar(term, 7)
        # Deleting: Esc at the question.
        term.key("down", "down", "enter")
        term.wait_for("Enter User Name ? ", row=23)
        term.type("alice")
        term.key("enter")
        term.wait_for("Is this correct [Y/n] ? ALICE", row=23)
        term.key("pgdn", "esc")
        term.wait_for("|  1", row=23)
        wait_bar(term, 9)
        # The start date: Esc means "No.".
        term.key("down", "down", "enter")
        term.wait_for("[ PROCEED? Please Confirm ]", row=16)
        term.key("esc")
        wait_bar(term, 11)
        check("WARNING" not in term.text(), "the warning window is closed", term)
        # The quit dialog: Esc means "No.".
        term.key("esc")
        term.wait_for("[ QUIT?  Please Confirm ]", row=16)
        term.key("esc")
        wait_bar(term, 12)
        check("QUIT?" not in term.text(), "the quit dialog is closed", term)

        # Too small a terminal gets a message; back at 80 x 25 the menu is whole.
        term.resize(20, 60)
        term.pump(0.5)
        check("Enter a User Name into PELTRANO.LST" not in term.text(), "menu not drawn at 60 x 20", term)
        term.resize(25, 80)
        term.wait_for("Enter a User Name into PELTRANO.LST", row=5)
        term.wait_for("[ Peltrano v1.0 ]", row=4)
        term.wait_for("|  1", row=23)
        wait_bar(term, 12)

        term.key("up", "down", "enter")
        term.wait_for("[ QUIT?  Please Confirm ]", row=16)
        term.key("enter")
        check(term.wait_exit() == 0, "exit status", term)
        check(folder.read("PELTRANO.LST") == list_file(["ALICE"]), "list unchanged")
        check(not folder.exists("PELTRANO.BAK"), "list never rewritten")
        check(not folder.exists("PELTRANO.ERR"), "no error")
    finally:
        term.close()


KEYPAD = {  # the numeric keypad in the application keypad mode that curses switches on
    "8": b"\x1bOx", "2": b"\x1bOr", "4": b"\x1bOt", "6": b"\x1bOv",
    "+": b"\x1bOk", "-": b"\x1bOm", "enter": b"\x1bOM",
}


def keypad_moves_the_bar(binary, build_dir, folder):
    term = Terminal(binary, folder)
    try:
        term.wait_for("|  0", row=23)
        wait_bar(term, 5)
        for key, row in (("8", 12), ("2", 5), ("6", 6), ("4", 5), ("-", 12), ("+", 5), ("2", 6), ("8", 5),
                         ("8", 12)):
            term.send(KEYPAD[key])
            wait_bar(term, row)
        term.send(KEYPAD["enter"])
        term.wait_for("[ QUIT?  Please Confirm ]", row=16)
        term.send(KEYPAD["enter"])
        check(term.wait_exit() == 0, "exit status", term)
    finally:
        term.close()


run([esc_at_every_prompt, keypad_moves_the_bar])
