#!/usr/bin/env python3
"""Writes a sample BBS for the scan benchmark: a PCBoard caller log of the
size asked for, with PCBOARD.DAT naming it and the program's own PELTRANO.LST
and PELTRANO.DAT.

The log looks like a busy board's: for each call a separator line, the
caller line (date, time, name, city, node and speed), a few activity lines
(conferences joined, doors, downloads, bulletins, messages left in some of
40 conferences) and a logoff line, padded to PCBoard's 62 columns (or, with
--short-lines, to 36 only, which gives about 46 bytes a line on average:
the costs per line weigh most there). Callers
are drawn from a few thousand distinct names; the monitored ones call with
the share given (rarely, for the scanning cost; half the calls on a busy
board that watches many of its callers). The log ends at the size asked
for, or after the number of calls asked for (--calls); --activities sets
how many activity entries a call has (1 to 8 unless told; a door is two
lines), fewer giving short calls, as on a board where many callers only
look in and most of the others leave one message and go.

    make_caller_log.py OUT_DIR --size-mb 300 --monitored 20 --monitored-share 0.001
    make_caller_log.py OUT_DIR --size-mb 67 --short-lines --monitored-share 0.0005
    make_caller_log.py OUT_DIR --calls 120000 --activities 0-1 --short-lines \
        --monitored 150 --monitored-share 0.5
    make_caller_log.py OUT_DIR --calls 120000 --activities 0-1 --short-lines \
        --monitored 150 --monitored-share 0.5 --days 365    # the busy log over a year
"""
import argparse
import datetime
import os
import random

FIRST = ["JOHN", "MARY", "PETER", "SUSAN", "DAVID", "LINDA", "JAMES", "KAREN", "ROBERT", "NANCY",
         "MICHAEL", "BETTY", "WILLIAM", "HELEN", "RICHARD", "SANDRA", "THOMAS", "DONNA", "CHARLES",
         "CAROL", "JOSEPH", "RUTH", "DANIEL", "SHARON", "PAUL", "MICHELLE", "MARK", "LAURA",
         "GEORGE", "SARAH", "KENNETH", "KIMBERLY", "STEVEN", "DEBORAH", "EDWARD", "JESSICA"]
LAST = ["SMITH", "JOHNSON", "WILLIAMS", "BROWN", "JONES", "MILLER", "DAVIS", "GARCIA", "WILSON",
        "ANDERSON", "TAYLOR", "THOMAS", "MOORE", "MARTIN", "JACKSON", "THOMPSON", "WHITE", "LOPEZ",
        "LEE", "HARRIS", "CLARK", "LEWIS", "ROBINSON", "WALKER", "YOUNG", "ALLEN", "KING", "WRIGHT",
        "SCOTT", "HILL", "GREEN", "ADAMS", "BAKER", "NELSON", "CARTER", "MITCHELL", "ROBERTS"]
CITIES = ["SPRINGFIELD, IL", "NEVERLAND, NY", "AUSTIN, TX", "SALEM, OR", "DOVER, DE", "TROY, MI",
          "MADISON, WI", "RENO, NV", "OGDEN, UT", "MACON, GA", "AKRON, OH", "TULSA, OK"]
CONFERENCES = ["MAIN BOARD", "FIDONET", "INTELEC", "RIME", "ILINK", "SMARTNET", "USENET", "WWIVNET",
               "SYSOPS", "PROGRAMMING", "C_ECHO", "PASCAL", "BASIC", "ASM", "DOS", "OS2", "WINDOWS",
               "UNIX", "AMIGA", "ATARI", "MAC", "GAMES", "DOORS", "HAM RADIO", "SCIENCE", "MEDICAL",
               "LEGAL", "FOR SALE", "JOBS", "MUSIC", "MOVIES", "BOOKS", "SPORTS", "TRAVEL", "FOOD",
               "PETS", "AUTOS", "POLITICS", "HUMOR", "CHAT"]
DOORS = ["TW2002", "LORD", "BRE", "SOLAR REALMS", "USURPER"]
FILES = ["PKZ204G.EXE", "QEDIT.ZIP", "TELIX.ZIP", "DOOM1.ZIP", "NORTON.ZIP", "NEWFILES.TXT"]
LOGOFFS = ["Off Normally", "Off Normally", "Off Normally", "Off Abnormally", "Off Automatically"]
WIDTH = 62
SHORT_WIDTH = 36
short_lines = False


def pad(text):
    return text.ljust(SHORT_WIDTH if short_lines else WIDTH)


def caller_names(count, rng):
    names = set()
    while len(names) < count:
        name = rng.choice(FIRST) + " " + rng.choice(LAST)
        if len(names) >= len(FIRST) * len(LAST) // 2:
            name += " " + chr(ord("A") + rng.randrange(26)) + str(rng.randrange(100))
        names.add(name)
    return sorted(names)


def one_call(rng, name, day, minute, lines, fewest, most, date=None):
    hour, mins = divmod(minute, 60)
    date = date or "12-%02d-26" % (1 + day % 28)
    city = rng.choice(CITIES)
    lines.append("*" * WIDTH)
    lines.append(pad("%s (%02d:%02d) %s (%s)  Node %d @ %d bps"
                     % (date, hour % 24, mins, name, city, 1 + rng.randrange(8),
                        rng.choice([2400, 9600, 14400, 28800]))))
    for _ in range(rng.randrange(fewest, most + 1)):
        kind = rng.randrange(10)
        conference = rng.choice(CONFERENCES)
        if kind < 4:
            lines.append(pad("      Message Left: %s #%d (To: %s)"
                             % (conference, rng.randrange(1, 30000), rng.choice(["ALL", "SYSOP", "JOHN DOE"]))))
        elif kind < 6:
            lines.append(pad("      Conference Joined: %s" % conference))
        elif kind == 6:
            lines.append(pad("      Opened Door: %s" % rng.choice(DOORS)))
            lines.append(pad("      Closed Door"))
        elif kind == 7:
            lines.append(pad("      Downloaded: %s (%d bytes)" % (rng.choice(FILES), rng.randrange(1000, 900000))))
        elif kind == 8:
            lines.append(pad("      Bulletin #%d Read" % rng.randrange(1, 12)))
        else:
            lines.append(pad("      Read Messages: %d" % rng.randrange(1, 400)))
    lines.append(pad("      Minutes Used: %d" % rng.randrange(1, 90)))
    lines.append(pad("      %s (%02d:%02d)" % (rng.choice(LOGOFFS), (hour + 1) % 24, mins)))


def activity_range(text):
    fewest, _, most = text.partition("-")
    try:
        fewest, most = int(fewest), int(most or fewest)
    except ValueError:
        raise argparse.ArgumentTypeError("not FEWEST-MOST: %r" % text)
    if not 0 <= fewest <= most:
        raise argparse.ArgumentTypeError("FEWEST-MOST must have 0 <= FEWEST <= MOST: %r" % text)
    return fewest, most


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("out")
    parser.add_argument("--size-mb", type=float, default=50)
    parser.add_argument("--calls", type=int, default=0,
                        help="end the log after this many calls instead of at --size-mb")
    parser.add_argument("--activities", type=activity_range, default=(1, 8), metavar="FEWEST-MOST",
                        help="how many activity entries a call has, drawn evenly (1-8)")
    parser.add_argument("--callers", type=int, default=5000)
    parser.add_argument("--monitored", type=int, default=20)
    parser.add_argument("--monitored-share", type=float, default=0.001)
    parser.add_argument("--unix-line-ends", action="store_true")
    parser.add_argument("--short-lines", action="store_true",
                        help="lines padded to 36 columns only (about 46 bytes a line on average)")
    parser.add_argument("--seed", type=int, default=1990)
    parser.add_argument("--days", type=int, default=0,
                        help="with --calls: spread the calls evenly over this many days from 01-01-26 "
                             "(the history's months); unless told, every date is in December 2026")
    args = parser.parse_args()
    if args.calls < 0:
        parser.error("--calls must not be negative")
    if args.days and not args.calls:
        parser.error("--days needs --calls")

    global short_lines
    short_lines = args.short_lines
    rng = random.Random(args.seed)
    names = caller_names(args.callers, rng)
    monitored = names[: args.monitored]
    others = names[args.monitored:] or monitored
    os.makedirs(os.path.join(args.out, "PCB"), exist_ok=True)

    pcboard = ["x"] * 95
    pcboard[29] = "C:\\PCB\\CALLER"
    pcboard[89] = "0"
    with open(os.path.join(args.out, "PCB", "PCBOARD.DAT"), "wb") as out:
        out.write("".join(line + "\r\n" for line in pcboard).encode("cp437"))
    with open(os.path.join(args.out, "PELTRANO.LST"), "wb") as out:
        for position, name in enumerate(monitored, 1):
            out.write(('"%s","%03d"\r\n' % (name, position)).encode("cp437"))
    # The statistics start on the first day a log may be dated (a call
    # before the start date is not counted).
    with open(os.path.join(args.out, "PELTRANO.DAT"), "wb") as out:
        out.write(("01-01-2026\r\n %d \r\n 40 \r\n 40 \r\n" % max(args.monitored, 1)).encode("cp437"))

    line_end = "\n" if args.unix_line_ends else "\r\n"
    target = int(args.size_mb * 1024 * 1024)
    written = calls = monitored_calls = 0

    def more():  # the log ends at the number of calls asked for, or else at the size
        return calls < args.calls if args.calls else written < target

    with open(os.path.join(args.out, "PCB", "CALLER"), "wb") as out:
        minute = 0
        while more():
            lines = []
            for _ in range(min(256, args.calls - calls) if args.calls else 256):
                if monitored and rng.random() < args.monitored_share:
                    name = rng.choice(monitored)
                    monitored_calls += 1
                else:
                    name = rng.choice(others)
                date = None
                if args.days:
                    # The date only: the random stream, and so every other
                    # byte of the log, is that of the same log without --days.
                    day = datetime.date(2026, 1, 1) + datetime.timedelta(days=calls * args.days // args.calls)
                    date = day.strftime("%m-%d-%y")
                one_call(rng, name, minute // 1440, minute % 1440, lines, *args.activities, date=date)
                minute += rng.randrange(1, 20)
                calls += 1
            chunk = (line_end.join(lines) + line_end).encode("cp437")
            out.write(chunk)
            written += len(chunk)
    print("%s: %d bytes, %d calls, %d of them by the %d monitored users"
          % (os.path.join(args.out, "PCB", "CALLER"), written, calls, monitored_calls, len(monitored)))


if __name__ == "__main__":
    main()
