"""The DOS shell of the menu: the screen drawn for it is what the sysop
sees while the command interpreter runs, the interpreter starts below its
two lines, and however the interpreter ends, the menu comes back."""
import os
import shutil
import tempfile

from menu_terminal import Terminal, check, list_file, run


def the_shell_screen_shows_and_any_exit_status_comes_back(binary, build_dir, folder):
    # A command interpreter that prompts, reads one line and ends as bash does
    # after a command it did not find (EXIT typed in capitals, then exit).
    folder.write("SHELL.SH", "#!/bin/sh\nprintf 'shell> '\nread line\nexit 127\n")
    os.chmod(os.path.join(folder.path, "SHELL.SH"), 0o755)
    folder.write("PELTRANO.LST", list_file(["ALICE"]))
    term = Terminal(binary, folder, env={"COMSPEC": os.path.join(folder.path, "SHELL.SH")})
    try:
        term.wait_for("Drop to DOS Shell", row=8)
        term.key("down", "down", "down", "enter")
        term.wait_for("shell> ")
        check(term.row(2)[21:44] == "Peltrano v1.0 DOS Shell", "heading: %r" % term.row(2), term)
        check(term.row(4)[19:59] == "Type EXIT and press <Return> to go back.", "way back: %r" % term.row(4), term)
        check(term.row(5).startswith("shell> "), "the interpreter starts on row 5", term)
        # The interpreter runs on the normal screen: the two lines are written
        # there, after the alternate screen is left.
        handed_over = term.output.rsplit(b"\x1b[?1049l", 1)[-1]
        check(b"Peltrano v1.0 DOS Shell" in handed_over, "heading on the normal screen: %r" % handed_over, term)
        term.type("EXIT")
        term.key("enter")
        term.wait_for("Drop to DOS Shell", row=8)
        term.wait_for("|  1", row=23)
        status = term.quit_menu()
        check(status == 0, "exit status %s after the shell" % status, term)
        check(not folder.exists("PELTRANO.ERR"), "no error entry")
    finally:
        term.close()


def exit_in_capitals_goes_back(binary, folder, shell, start_files, prompt):
    """`shell` as COMSPEC, with the sysop's own start files in a HOME of
    its own: their prompt shows, the sysop's ENV is the children's again,
    EXIT as the screen says goes back, and no start file is left behind."""
    home = tempfile.mkdtemp(prefix="peltrano-home-")
    temporary = tempfile.mkdtemp(prefix="peltrano-tmp-")
    for name, text in start_files.items():
        with open(os.path.join(home, name), "w") as f:
            f.write(text)
    folder.write("PELTRANO.LST", list_file(["ALICE"]))
    env = {"COMSPEC": shell, "HOME": home, "TMPDIR": temporary, "ENV": "${HOME}/.shrc"}
    term = Terminal(binary, folder, env=env)
    try:
        term.wait_for("Drop to DOS Shell", row=8)
        term.key("down", "down", "down", "enter")
        term.wait_for(prompt)
        term.type("echo \"[$ENV]\"")
        term.key("enter")
        term.wait_for("[${HOME}/.shrc]")
        term.type("EXIT")
        term.key("enter")
        term.wait_for("Drop to DOS Shell", row=8)
        term.wait_for("|  1", row=23)
        check(os.listdir(temporary) == [], "start file left: %r" % os.listdir(temporary), term)
        status = term.quit_menu()
        check(status == 0, "exit status %s after the shell" % status, term)
        check(not folder.exists("PELTRANO.ERR"), "no error entry")
    finally:
        term.close()
        shutil.rmtree(home, ignore_errors=True)
        shutil.rmtree(temporary, ignore_errors=True)


def exit_in_capitals_goes_back_from_sh(binary, build_dir, folder):
    exit_in_capitals_goes_back(binary, folder, "/bin/sh", {".shrc": "PS1='shrc> '\n"}, "shrc> ")


def exit_in_capitals_goes_back_from_bash(binary, build_dir, folder):
    exit_in_capitals_goes_back(binary, folder, "bash", {".bashrc": "PS1='bashrc> '\n"}, "bashrc> ")


run([the_shell_screen_shows_and_any_exit_status_comes_back, exit_in_capitals_goes_back_from_sh,
     exit_in_capitals_goes_back_from_bash])
