"""The list view with sixteen names (two pages), and the printout through a
spooler stand-in on PATH, compared byte for byte with the page layout."""
import os

from menu_terminal import Terminal, check, list_file, run

NAMES = ["USER %d" % i for i in range(1, 17)]


def page_header(page):
    rule = b"-" * 23 if page == 1 else b"\xcd" * 23
    return (b" " * 28 + b"Peltrano v1.0 User List\r\n" + b" " * 28 + rule + b"\r\n\r\n" +
            b" " * 15 + b"File #" + b" " * 15 + b"Account Name" + b" " * 14 + b"Page " + str(page).encode() +
            b" \r\n" + b" " * 10 + b"-" * 60 + b"\r\n\r\n")


def printout(names):
    out, page, lines = page_header(1), 1, 0
    for number, name in enumerate(names, 1):
        out += b" " * 15 + b"%03d" % number + b"." * 18 + name.encode() + b"\r\n"
        lines += 1
        if lines == 55:
            page, lines = page + 1, 0
            out += b"\f\r\n" + page_header(page)
    return out + b"\f\r\n"


def spooler_on_path(folder):
    bin_dir = os.path.join(folder.path, "bin")
    os.mkdir(bin_dir)
    script = os.path.join(bin_dir, "lp")
    with open(script, "w") as f:
        f.write('#!/bin/sh\necho "$@" > "%s/lp.args"\ncat > "%s/lp.job"\n' % (folder.path, folder.path))
    os.chmod(script, 0o755)
    return {"PATH": bin_dir + os.pathsep + os.environ.get("PATH", "/usr/bin:/bin")}


def viewing_sixteen_names_and_printing_them(binary, build_dir, folder):
    folder.write("PELTRANO.LST", list_file(NAMES))
    term = Terminal(binary, folder, env=spooler_on_path(folder))
    try:
        term.wait_for("|  16", row=23)
        term.key("down", "enter")
        term.wait_for("USER 15", row=18)
        check("[ User Names in list ]" in term.row(2), "view title", term)
        check("File #                Account Name" in term.row(3), "column header", term)
        check(term.row(4)[16:19] == "001" and term.row(4)[32:38] == "USER 1", "first entry", term)
        check("[Return] = Next Page    [ESC] = Exit Window" in term.row(19), "page prompt", term)
        term.key("enter")
        term.wait_for("USER 16", row=4)
        term.wait_for("[ Return = Exit ]", row=19)
        check(term.row(4)[16:19] == "016", "second page", term)
        check(term.row(5)[3:61].strip() == "", "the rest of page 2 is blank", term)
        term.key("enter")
        term.wait_for("View User Names in PELTRANO.LST", row=6)
        check("USER" not in term.row(4), "the view window is closed", term)

        term.key("down", "enter")
        term.wait_for("Ready Printer and Press Any Key", row=23)
        term.type("x")
        term.wait_for("|  16", row=23, timeout=5)
        job = folder.read("lp.job")
        check(job == printout(NAMES), "printout differs:\n%r\n%r" % (job, printout(NAMES)))
        check(folder.read("lp.args").strip() == b"-o raw", "lp arguments %r" % folder.read("lp.args"))

        check(term.quit_menu() == 0, "exit status", term)
    finally:
        term.close()


run([viewing_sixteen_names_and_printing_them])
