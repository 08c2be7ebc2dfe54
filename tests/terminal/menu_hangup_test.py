"""A terminal that goes away under the menu without a SIGHUP reaching the
program (it runs in a session of its own, as under nohup, setsid or a
shell that does not pass the hang-up on): the key wait notices that the
terminal is gone and the program ends as a hang-up ends it, instead of
spinning on end-of-file with the menu's lock held."""
import os
import pty
import select
import subprocess
import time

from menu_terminal import check, list_file, run

NAMES = ["ALICE", "BOB"]


def read_until(master, text, timeout=10.0):
    seen = b""
    deadline = time.monotonic() + timeout
    while text not in seen and time.monotonic() < deadline:
        ready, _, _ = select.select([master], [], [], 0.05)
        if ready:
            seen += os.read(master, 65536)
    check(text in seen, "never saw %r; got %r" % (text, seen[-400:]))


def menu_ends_when_its_terminal_is_gone(binary, build_dir, folder):
    folder.write("PELTRANO.LST", list_file(NAMES))
    master, slave = pty.openpty()
    env = dict(os.environ, TERM="xterm-256color", LINES="25", COLUMNS="80")
    env.setdefault("ASAN_OPTIONS", "verify_asan_link_order=0")
    # A new session: the pseudo-terminal is the program's input and output
    # but not its controlling terminal, so closing it sends no SIGHUP.
    program = subprocess.Popen([binary, "/F=PCBOARD.DAT", "/M"], cwd=folder.path, env=env,
                               stdin=slave, stdout=slave, stderr=slave, start_new_session=True)
    os.close(slave)
    try:
        read_until(master, b"Drop to DOS Shell")
        os.close(master)
        master = None
        try:
            status = program.wait(timeout=10)
        except subprocess.TimeoutExpired:
            program.kill()
            program.wait()
            raise AssertionError("the program went on after its terminal was gone")
        check(status == 129, "exit status %s, not that of a hang-up" % status)
        check(folder.read("PELTRANO.LST") == list_file(NAMES), "list unchanged")
        entry = folder.read("PELTRANO.ERR")
        check(b"Peltrano Error 129 at Program Line 900" in entry, "error log %r" % entry)
    finally:
        if master is not None:
            os.close(master)
        if program.poll() is None:
            program.kill()
            program.wait()


run([menu_ends_when_its_terminal_is_gone])
