"""A worked BBS for the export tests, and PELTRANO.RPT read back as numbers.

The BBS is the sample of examples/bbs with a caller log and a list of its
own: a name with a comma and letters outside ASCII (typed in lower case in
the log, so the upper-casing rule is at work), a conference label with a
double quote, a hostile name whose counts were carried over from earlier
runs, a free position and a user who never called.
"""

import os
import re
import shutil
import subprocess

FAKE_TIME = "@2026-12-22 03:14:15"

# Code page 437: 0x81 is u umlaut, 0x9a its capital.
USER_LIST = (b'"JOHN DOE","001"\r\n'
             b'"**","002"\r\n'
             b'"MARY SMITH","003"\r\n'
             b'"J\x9aRGEN M\x9aLLER, JR.","004"\r\n'
             b'"<SCRIPT>ALERT(1)</SCRIPT>","005"\r\n'
             b'"NEVER CALLED","006"\r\n')
HOSTILE_NAME = "<SCRIPT>ALERT(1)</SCRIPT>"
HOSTILE_STATS = b'"<B>BOLD</B> & CO"," 3"\r\n"FIDONET"," 1"\r\n'
START_DATE = b"11-25-2026\r\n 0 \r\n 0 \r\n 0 \r\n"

SEPARATOR = "*" * 79


def caller(name):
    return "12-20-26 (08:14) %s (SPRINGFIELD, IL)  Node 1 @ 9600 bps" % name


def message(label):
    return "      Message Left: %s #1003 (To: ALL)" % label


CALLER_LOG = [
    SEPARATOR, caller("JOHN DOE"), message("FIDONET"), message("FIDONET"), message("Main Board"),
    "      Off Normally (08:59)",
    SEPARATOR, caller("MARY SMITH"), message("INTELEC"), message("RIME"), message("RIME"),
    message("RIME"), "      Off Normally (09:59)",
    SEPARATOR, caller("j\x81rgen m\x81ller, jr."), message('12" SINGLES'), message("FIDONET"),
    message("intelec"), message("12\" singles"), "      Off Normally (10:59)",
    SEPARATOR, caller("SOMEONE ELSE"), message("FIDONET"), "      Off Normally (11:59)",
]


def make(folder, source_dir):
    """The worked BBS in `folder`; returns the /F= argument."""
    shutil.copytree(os.path.join(source_dir, "examples", "bbs", "PCB"), os.path.join(folder, "PCB"))
    log = "".join(line + "\r\n" for line in CALLER_LOG).encode("latin-1")
    with open(os.path.join(folder, "PCB", "CALLER"), "wb") as f:
        f.write(log)
    for name, data in (("PELTRANO.LST", USER_LIST), ("PELTRANO.DAT", START_DATE),
                       ("PELTRANO.005", HOSTILE_STATS)):
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
    return "/F=C:\\PCB\\PCBOARD.DAT"


def run(binary, folder, *arguments):
    """peltrano in `folder` at a fixed date, no terminal."""
    return subprocess.run(["faketime", "-f", FAKE_TIME, binary, *arguments], cwd=folder,
                          stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          timeout=120)


MESSAGES = re.compile(r"^      Messages left: +%?(-?\d+)    Conf: (.*)$")
USER = re.compile(r"^[ -](\d+) \)  (.*)$")
FROM = re.compile(r"^ {26}From (.*) to (.*)$")
DAYS = re.compile(r"^ {28}Statistics over (-?\d+) days\.$")
USER_TOTAL = re.compile(r"^      Total messages left: (-?\d+) $")
GRAND_TOTAL = re.compile(r"^      Total messages left in all conferences: (-?\d+) $")


def read_report(path):
    """PELTRANO.RPT as {"from", "to", "days", "users", "conferences",
    "messages"}, texts decoded from code page 437, in the report's order."""
    with open(path, "rb") as f:
        text = f.read().decode("cp437")
    user_part, conference_part, rest = text.split("\r\n\f\r\n")
    assert rest == "", "the report ends with its second form-feed line"
    report = {"users": [], "conferences": []}
    for line in user_part.split("\r\n"):
        if m := FROM.match(line):
            report["from"], report["to"] = m.group(1), m.group(2)
        elif m := DAYS.match(line):
            report["days"] = int(m.group(1))
        elif m := USER.match(line):
            report["users"].append({"number": "%03d" % int(m.group(1)), "name": m.group(2),
                                    "conferences": []})
        elif m := MESSAGES.match(line):
            report["users"][-1]["conferences"].append({"name": m.group(2), "messages": int(m.group(1))})
        elif m := USER_TOTAL.match(line):
            report["users"][-1]["messages"] = int(m.group(1))
    for line in conference_part.split("\r\n"):
        if m := MESSAGES.match(line):
            report["conferences"].append({"name": m.group(2), "messages": int(m.group(1))})
        elif m := GRAND_TOTAL.match(line):
            report["messages"] = int(m.group(1))
    return report


def iso(date):
    """MM-DD-YYYY as YYYY-MM-DD."""
    return "%s-%s-%s" % (date[6:10], date[0:2], date[3:5])
