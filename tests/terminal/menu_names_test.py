"""Adding names (one typed with a code page 437 letter in UTF-8) and deleting
one, as a sysop does it; then the files, and the quit dialog's exit screen."""
from menu_terminal import Terminal, check, list_file, run


def adding_two_names_and_deleting_one(binary, build_dir, folder):
    folder.write("PELTRANO.001", '"MAIN BOARD"," 3"\r\n')  # statistics left behind under 001
    term = Terminal(binary, folder)
    try:
        term.wait_for("Enter a User Name into PELTRANO.LST", row=5)
        term.wait_for("|  0", row=23)
        term.key("enter")
        term.wait_for("Enter User Name ? ", row=23)
        term.type("alice")
        term.key("enter")
        term.wait_for("Is this correct [Y/n] ? ALICE", row=23)
        term.type("y")
        term.wait_for("ALICE assigned number 001", row=23)
        term.wait_for("| Enter more? [Y/N]", row=23)
        term.type("y")
        term.wait_for("Enter User Name ? ", row=23)
        term.type("jäger")
        term.key("enter")
        term.wait_for("Is this correct [Y/n] ? JÄGER", row=23)
        term.type("Y")
        term.wait_for("JÄGER assigned number 002", row=23)
        term.type("n")
        term.wait_for("|  2", row=23)  # back in the menu, the new count shown
        check(folder.read("PELTRANO.LST") == list_file(["ALICE", b"J\x8eGER"]),
              "list after adding: %r" % folder.read("PELTRANO.LST"))

        term.key("down", "down", "down", "down", "enter")
        term.wait_for("Enter User Name ? ", row=23)
        term.type("Alice")
        term.key("enter")
        term.wait_for("Is this correct [Y/n] ? ALICE", row=23)
        term.type("y")
        term.wait_for("Deleting User ..Done!", row=23, timeout=5)
        term.wait_for("|  2", row=23)
        check(folder.read("PELTRANO.LST") == list_file(["**", b"J\x8eGER"]),
              "list after deleting: %r" % folder.read("PELTRANO.LST"))
        check(folder.read("PELTRANO.BAK") == list_file(["ALICE", b"J\x8eGER"]),
              "backup: %r" % folder.read("PELTRANO.BAK"))
        check(not folder.exists("PELTRANO.001"), "ALICE's statistics file is gone")

        term.key("esc")
        term.wait_for("[ QUIT?  Please Confirm ]", row=16)
        term.key("enter")
        term.wait_for("Exiting...", timeout=5)
        status = term.wait_exit()
        check(status == 0, "exit status %s" % status, term)
        check("The Peltrano project" in term.text(), "credits on the exit screen", term)
    finally:
        term.close()


run([adding_two_names_and_deleting_one])
