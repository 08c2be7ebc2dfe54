"""The real program's menu screen in a terminal: code page 437 glyphs, the
colours of the window, its shadow and the status line, and the highlight
bar moving with a key."""
from menu_terminal import Terminal, check, list_file, run

GREY = ("white", "lightgray", "lightgrey", "grey", "gray")


def menu_screen_glyphs_colours_and_bar(binary, build_dir, folder):
    folder.write("PELTRANO.LST", list_file(["ALICE"]))
    term = Terminal(binary, folder)
    try:
        term.wait_for("|  1", row=23)
        term.settle(0.2)
        # Background: character 177 as U+2592, black on light grey.
        check(term.row(1) == "\u2592" * 80, "row 1 %r" % term.row(1), term)
        check(term.colours(1, 1) == ("black", "white"), "background %r" % (term.colours(1, 1),), term)
        # The double-line frame of the menu window, bright white on green.
        check(term.row(4)[9:12] == "\u2554\u2550[", "top left %r" % term.row(4)[9:12], term)
        check(term.row(4)[68] == "\u2557" and term.row(13)[9] == "\u255a" and term.row(13)[68] == "\u255d",
              "corners", term)
        check(term.row(5)[9] == "\u2551", "left side", term)
        fg, bg = term.colours(6, 30)
        check(bg == "green" and fg in ("white", "brightwhite"), "window colours %r" % ((fg, bg),), term)
        # The shadow: blanks in black on black, right of the window and below it.
        check(term.row(5)[69:71] == "  " and term.colours(5, 70)[1] == "black", "right shadow", term)
        check(term.row(14)[11:71] == " " * 60 and term.colours(14, 12)[1] == "black", "bottom shadow", term)
        # Status line: bright white on blue.
        check(term.colours(23, 3)[1] == "blue", "status line %r" % (term.colours(23, 3),), term)
        # The bar (black on light grey) starts on item 1 and follows Down.
        check(term.cell(5, 40).bg in GREY and term.cell(6, 40).bg == "green", "bar on item 1", term)
        term.key("down")
        term.wait_for(lambda: term.cell(6, 40).bg in GREY)
        check(term.cell(5, 40).bg == "green", "item 1 back in window colours", term)
        term.key("esc", "enter")
        check(term.wait_exit() == 0, "exit status", term)
    finally:
        term.close()


run([menu_screen_glyphs_colours_and_bar])
