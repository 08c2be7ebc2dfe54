#!/usr/bin/env python3
"""Fills a sample BBS written by make_caller_log.py with the program's own
files at their largest, for the memory benchmark:

  limits   PELTRANO.DAT with the program's own limits (999 users, 3,000
           conferences a user and in all), PELTRANO.LST with 999 monitored
           names (the log's monitored callers first, so that the run counts
           into full tables), a statistics file of 3,000 conferences for each
           of them (the log's conferences among them) and PELTRANO.CNF with
           the same 3,000;
  history  PELTRANO.HST with 250,000 rows (25 months x 100 users x 100
           conferences, the most it holds) of long names and labels;
  wide-history PELTRANO.HST with 240,000 rows of 30,000 users (4 months x
           2 conferences each), which the HTML page shows one block a user;
  beyond   PELTRANO.CNF and the log's monitored callers' statistics files
           with 95,000 entries (3.0 MB) beyond their tables of 100
           conferences, just inside what a run keeps beyond a table;
  position PELTRANO.POS with 1,000 LOG lines, each with 4,096 checkpoints
           (the most a line holds), and 32,767 CONF lines;
  journal  PELTRANO.JNL of the commit record's form, 100 MB of REPLACE lines
           closed by their END line, which the run refuses unread.

    make_limits_folder.py OUT_DIR limits|limits-beyond|history|wide-history|beyond|position|journal
"""
import os
import sys

USERS = 999
# The conferences of make_caller_log.py's log.
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_caller_log import CONFERENCES as LOG_CONFERENCES  # noqa: E402
CONFERENCES = 3000


def label(number):
    return "ECHO CONFERENCE %04d" % number


def name(number):
    return "MONITORED CALLER %03d" % number


def write(path, lines):
    with open(path, "wb") as out:
        out.write("".join(line + "\r\n" for line in lines).encode("cp437"))


def log_callers(out):
    """The monitored callers of the log, from the PELTRANO.LST that
    make_caller_log.py wrote beside it."""
    with open(os.path.join(out, "PELTRANO.LST"), "rb") as lst:
        return [line.split(b'","')[0][1:].decode("cp437") for line in lst.read().splitlines() if line]


def limits(out):
    callers = log_callers(out)
    names = callers + [name(p) for p in range(len(callers) + 1, USERS + 1)]
    labels = LOG_CONFERENCES + [label(c) for c in range(len(LOG_CONFERENCES) + 1, CONFERENCES + 1)]
    write(os.path.join(out, "PELTRANO.DAT"), ["01-01-2026", " %d " % USERS, " %d " % CONFERENCES, " %d " % CONFERENCES])
    write(os.path.join(out, "PELTRANO.LST"), ['"%s","%03d"' % (n, p) for p, n in enumerate(names, 1)])
    table = ['"%s"," %d"' % (labels[c - 1], 1 + (c * 7919) % 5000) for c in range(1, CONFERENCES + 1)]
    for position in range(1, USERS + 1):
        write(os.path.join(out, "PELTRANO.%03d" % position), table)
    write(os.path.join(out, "PELTRANO.CNF"), table)


def history(out):
    lines = ['"PELTRANO.HST","2"']
    users = ["HISTORY CALLER %03d %s" % (u, "X" * 50) for u in range(100)]
    labels = ["HISTORY CONFERENCE %03d %s" % (c, "Y" * 50) for c in range(100)]
    for month in range(25):
        month_text = "%04d-%02d" % (2025 + month // 12, 1 + month % 12)
        for user in users:
            for conference in labels:
                lines.append('"MONTH","%s","%s","%s","%d"' % (month_text, user, conference, 1 + month))
    write(os.path.join(out, "PELTRANO.HST"), lines)


def wide_history(out):
    lines = ['"PELTRANO.HST","2"']
    for user in range(30000):
        for month in range(4):
            for conference in range(2):
                lines.append('"MONTH","2026-%02d","WIDE HISTORY CALLER %05d","WIDE CONFERENCE %d","%d"'
                             % (9 + month, user, conference, 1 + user % 7))
    write(os.path.join(out, "PELTRANO.HST"), lines)


def beyond(out):
    callers = log_callers(out)
    write(os.path.join(out, "PELTRANO.DAT"), ["01-01-2026", " %d " % USERS, " 100 ", " 100 "])
    labels = (LOG_CONFERENCES + [label(c) for c in range(len(LOG_CONFERENCES) + 1, 101)])[:100]
    table = ['"%s"," %d"' % (labels[c], 1 + c) for c in range(100)]
    table += ['"BEYOND CONFERENCE %06d"," 1"' % c for c in range(95000)]
    for position in range(1, len(callers) + 1):
        write(os.path.join(out, "PELTRANO.%03d" % position), table)
    write(os.path.join(out, "PELTRANO.CNF"), table)


def limits_beyond(out):
    """The program's limits, with PELTRANO.CNF holding as much beyond its
    table as a run keeps (just under 3 MiB)."""
    limits(out)
    labels = LOG_CONFERENCES + [label(c) for c in range(len(LOG_CONFERENCES) + 1, CONFERENCES + 1)]
    table = ['"%s"," %d"' % (labels[c - 1], 1 + (c * 7919) % 5000) for c in range(1, CONFERENCES + 1)]
    table += ['"BEYOND CONFERENCE %06d"," 1"' % c for c in range(95000)]
    write(os.path.join(out, "PELTRANO.CNF"), table)


def position(out):
    checkpoints = "-".join("%08X" % (n * 2654435761 % 2**32) for n in range(4096))
    lines = ['"PELTRANO.POS","3"']
    for log in range(1000):
        lines.append('"LOG","/srv/bbs/node%04d/CALLER","%d","%d","00000000-00000000","NONE","","00000000","2049","%d","%s"'
                     % (log, 4096 * 1048576, 1000000, 1000 + log, checkpoints))
    lines += ['"CONF","%s"' % label(c) for c in range(1, 32768)]
    write(os.path.join(out, "PELTRANO.POS"), lines)


def journal(out):
    entries = 100 * 1024 * 1024 // len('"REPLACE","PELTRANO.001"\r\n')
    with open(os.path.join(out, "PELTRANO.JNL"), "wb") as jnl:
        jnl.write(b'"PELTRANO.JNL","1"\r\n')
        for _ in range(entries // 1000):
            jnl.write(b'"REPLACE","PELTRANO.001"\r\n' * 1000)
        jnl.write(b'"END","%d"\r\n' % (entries // 1000 * 1000))


def main():
    out, what = sys.argv[1], sys.argv[2]
    {"limits": limits, "history": history, "wide-history": wide_history, "beyond": beyond, "limits-beyond": limits_beyond, "position": position, "journal": journal}[what](out)


if __name__ == "__main__":
    main()
