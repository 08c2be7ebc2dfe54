#pragma once

namespace app {

inline constexpr const char* kUsageLine = "USAGE:  PELTRANO /F=d:\\path\\PCBOARD.DAT [/M /Help /S]";

// After a usage error, on standard error only: the DOS screen keeps its line.
inline constexpr const char* kTryHelpLine = "Try 'peltrano --help' for more information.";

// The DOS help screen (/H), one text per line.
// "v1.0" is the version the screens have always shown: they are kept cell
// for cell as the program first drew them, so it stays whatever the
// release; --version gives the package's own (PELTRANO_VERSION).
inline constexpr const char* kHelpScreen[] = {
    "",
    "Peltrano v1.0 Quick Help",
    "------------------------",
    "",
    kUsageLine,
    "",
    "/F = Full drive, path and name of PCBoard.Dat file",
    "/M = Go to command menu, otherwise go ahead and produce stats",
    "/H = Display this Help Screen",
    "/S = Set Start date and erase any existing user and global stat files",
    "",
    "",
};

// --help and -h: the help of a Linux program, one line per switch and option.
inline constexpr const char* kGnuHelp[] = {
    "Usage: peltrano /F=PCBOARD.DAT [/M] [/S] [/I] [/E] [OPTION]... [EXPORT]...",
    "  or:  peltrano /F=PCBOARD.DAT --report-only [OPTION]... [EXPORT]...",
    "  or:  peltrano /H | --help | --version",
    "Count the messages that chosen callers of a PCBoard BBS left in each conference",
    "since a start date, and write the report PELTRANO.RPT. The program's own files",
    "live in the data folder: the current directory, or DIR of -C.",
    "",
    "  /F=PATH        PCBoard's PCBOARD.DAT, as a host path or a DOS name; required",
    "  /M             the 80 x 25 menu of the monitored names, instead of a run",
    "  /S             set a new start date and erase the statistics gathered so far",
    "  /I             count only the caller-log lines no earlier /I run counted",
    "  /E             erase the history of messages per month (PELTRANO.HST)",
    "  --report-only  write PELTRANO.RPT and the exports from the stored counts:",
    "                 no caller log is read, nothing else changes (not with /S,",
    "                 /E, /I or /M)",
    "  /H, /Help      show the DOS help screen",
    "  -h, --help     show this help and exit",
    "  -V, --version  show the version and exit",
    "",
    "OPTION:",
    "  -C DIR         work in DIR as the data folder",
    "  --drive=L=DIR  the DOS drive L: is the folder DIR, as an emulator maps it",
    "                 (DOSBox's mount d /srv/bbs/d is --drive=D=/srv/bbs/d): the",
    "                 /F= name and the caller log's name that begin with L: are",
    "                 looked for there; a drive not given, from PCBOARD.DAT's",
    "                 folder upwards. Once per letter; also --drive L=DIR",
    "  --strict       end with exit status 3 when the run could count nothing:",
    "                 nobody is monitored, or the caller log holds no caller line",
    "",
    "EXPORT, each written with the report (FILE - is standard output):",
    "  --json=FILE    the report as JSON",
    "  --csv=FILE     the report as CSV",
    "  --html=FILE    the report as one HTML page, with the history \"Over time\"",
    "  --csv-history=FILE  the history of messages per month as CSV",
    "  --title=TEXT   the board's name, for the page's title and heading and the",
    "                 JSON's \"title\" (without it they name the data folder)",
    "",
    "Each argument is one switch; DOS switches in any letter case (/m, /f=), and",
    "one-letter switches may be joined (/M/S). Quote a DOS name for the shell:",
    "'/F=C:\\PCB\\PCBOARD.DAT'. The menu needs a terminal of at least 80 x 25.",
    "",
    "Give /I to every scheduled run: without it each run counts the whole caller",
    "log again, and every count grows by the whole log each time. Enter the names",
    "(/M) before the first /I run. Once the data folder holds PELTRANO.POS, every",
    "run in it counts with /I, menu or not; /S starts over and ends that. A log",
    "whose folder was moved is known by what was counted of it and counted on.",
    "",
    "A run waits up to 60 s for another one in the data folder; SIGINT, SIGTERM",
    "and SIGHUP end the wait at once (Esc in the menu, which leaves the action",
    "undone). The caller log may not be a device. Each export is given once,",
    "and so is --title.",
    "",
    "Exit status:",
    "  0      a finished statistics run, a help screen, the menu's quit",
    "  1      any other end: a message that ends the run, an entry in PELTRANO.ERR",
    "  2      a usage error",
    "  3      with --strict, a finished run that could count nothing",
    "  4      a change was made, but a step after its commit point failed: the next",
    "         start completes it; do not run again to make up for it",
    "  128+N  ended by signal N (130 after Ctrl+C, 143 after SIGTERM)",
    "",
    "Documents: man peltrano; README.md (the sysop's guide) and docs/ in",
    "/usr/share/doc/peltrano (the Debian package) or /usr/local/share/doc/peltrano.",
    "Report bugs to: The Peltrano project <maintainers@peltrano.invalid>",
};

// --version, in the form of GNU programs.
inline constexpr const char* kVersionLines[] = {
    "Copyright (c) 2026 The Peltrano project",
    "License MIT: <https://opensource.org/licenses/MIT>.",
    "This is free software: you are free to change and redistribute it.",
    "There is NO WARRANTY, to the extent permitted by law.",
};

}  // namespace app
