#pragma once

namespace core {

// Location numbers: each place where the program can fail has its own
// number, written to PELTRANO.ERR as "at Program Line". The table in
// docs/error-log.md lists them for the sysop; keep both in step.
namespace loc {
// A table, one location to a line with its comment (docs/error-log.md is
// checked against these lines): the formatter leaves it as it stands.
// clang-format off
// Start-up
constexpr int kDatCreate = 110;       // creating PELTRANO.DAT when absent
constexpr int kDatRead = 120;         // reading the four values of PELTRANO.DAT
constexpr int kTableLimits = 130;     // a limit below zero (one too large is 6 at 120)
constexpr int kPcbDatRead = 140;      // PCBOARD.DAT (tolerant; never logged)
constexpr int kDatOpen = 150;         // PELTRANO.DAT exists but cannot be opened
// Data files
constexpr int kListRead = 210;        // reading PELTRANO.LST
constexpr int kListBackup = 215;      // writing PELTRANO.BAK from the old list in a list save
constexpr int kListWrite = 220;       // writing PELTRANO.LST
constexpr int kStatsRead = 230;       // reading a statistics file
constexpr int kStatsWrite = 240;      // writing a statistics file
constexpr int kStatsDelete = 245;     // deleting a statistics file (a missing one is normal)
constexpr int kConfRead = 250;        // reading PELTRANO.CNF
constexpr int kConfWrite = 260;       // writing PELTRANO.CNF
constexpr int kDatRewrite = 270;      // ResetStartDate writing PELTRANO.DAT
constexpr int kResetDelete = 275;     // ResetStartDate deletions (a missing file is normal)
constexpr int kListOpen = 280;        // PELTRANO.LST exists but cannot be opened
constexpr int kStatsOpen = 285;       // a statistics file exists but cannot be opened
constexpr int kConfOpen = 290;        // PELTRANO.CNF exists but cannot be opened
// Statistics run
constexpr int kCallerLogOpen = 310;   // opening the caller log (tolerant)
constexpr int kCallerLogNotAFile = 315; // the caller log is a device, FIFO or socket: refused before anything is read
constexpr int kCallerLogRead = 320;   // reading a line of the caller log
// One writer at a time; counting each line once (/I)
constexpr int kFolderLock = 330;      // waiting for the data folder's lock, PELTRANO.LCK
constexpr int kLockLost = 332;       // just before a commit: PELTRANO.LCK found removed or replaced while held; nothing made
constexpr int kMenuLock = 335;        // the menu's lock file PELTRANO.MNU (a second menu is refused, not logged)
constexpr int kPositionsRead = 340;   // reading PELTRANO.POS
constexpr int kCallerLogWindow = 350; // the caller log's size and the checks of its counted part, for /I and the history
constexpr int kCommit = 360;          // putting a change of the data folder in place: syncing its new files, PELTRANO.JNL, the renames; writing PELTRANO.POS and PELTRANO.HST
constexpr int kCommitFinish = 365;   // after PELTRANO.JNL is on the disk: the renames, deletions and folder syncs; the change is made, the next start completes it
constexpr int kJournalRecovery = 370; // start-up: finishing or throwing away what a change left of PELTRANO.JNL, or refusing one
// The history of messages per month
constexpr int kHistoryRead = 380;     // reading PELTRANO.HST
constexpr int kHistoryErase = 385;    // /E: erasing PELTRANO.HST, looked at before the commit (a missing file is normal)
// Reports
constexpr int kUserReportWrite = 410; // creating PELTRANO.RPT, user report
constexpr int kJsonExport = 430;      // writing the JSON export (--json=)
constexpr int kCsvExport = 440;       // writing the CSV export (--csv=)
constexpr int kHtmlExport = 450;      // writing the HTML export (--html=)
constexpr int kCsvHistoryExport = 460; // writing the history as CSV (--csv-history=)
// Menu
constexpr int kPrint = 510;           // printing the list
constexpr int kShell = 520;           // starting the command interpreter
constexpr int kKeyboard = 530;        // waiting for a key with no keyboard
// Text-window library
constexpr int kWindowStack = 610;     // a 30th open window, or one beyond the stack's 16001 saved cells
// Anywhere
constexpr int kSignal = 900;          // ended by a signal (SIGINT, SIGTERM, SIGHUP)
constexpr int kOutOfMemory = 910;     // memory could not be had
constexpr int kUnexpected = 990;      // any other internal failure
// clang-format on
}  // namespace loc

}  // namespace core
