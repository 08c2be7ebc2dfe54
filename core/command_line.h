#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/refusal.h"

namespace core {

// What the command line asks for. Each argument is one switch, in any
// letter case: the DOS switches (/F=path, /M, /H or /Help, /S, /I, /E, and
// one-letter switches joined as DOS users type them, /M/S) and the usual
// Unix forms (--help, -h, --version, -V, -C DIR, --json=, --csv=, --html=,
// --csv-history=, --title=, --drive=, --report-only, --strict).

// --drive=LETTER=FOLDER: where the DOS drive LETTER (upper case) is.
struct DriveOption {
  char letter = 0;
  std::string folder;  // as typed, not yet looked for
};

struct CommandLineOptions {
  bool help = false;     // /H, /Help: the DOS help screen
  bool gnuHelp = false;  // --help, -h: every switch and option, exit statuses, documents
  bool version = false;
  std::optional<std::string> pcbDatPath;  // the first /F= value, as typed
  bool menu = false;
  bool reset = false;
  bool incremental = false;              // /I: count only what is new
  bool eraseHistory = false;             // /E: erase the history of messages per month
  std::optional<std::string> directory;  // -C: the data folder
  std::optional<std::string> jsonPath;
  std::optional<std::string> csvPath;
  std::optional<std::string> htmlPath;
  std::optional<std::string> csvHistoryPath;
  std::optional<std::string> title;  // --title=: the board's name in the exports
  std::vector<DriveOption> drives;   // --drive, each letter once
  bool reportOnly = false;           // --report-only: the report from the stored counts
  bool strict = false;               // --strict: a run that counted nothing ends with 3
};

struct ParsedCommandLine {
  CommandLineOptions options;
  // None when every argument was understood; otherwise why the first one
  // that was not is refused ("unknown switch '/X'", "/F= needs the path
  // of PCBOARD.DAT").
  std::optional<Refusal> refusal;
};

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments);

}  // namespace core
