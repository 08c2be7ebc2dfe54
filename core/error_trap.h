#pragma once
#include <string>

#include "core/file_result.h"
#include "core/run_outcome.h"
#include "core/text.h"

namespace core {

// The error log in the data folder.
inline constexpr const char* kErrorLogFile = "PELTRANO.ERR";

// A failure that ends the program: unwinds to the entry point, which writes
// the entry of PELTRANO.ERR and ends with "Program Aborted; ...".
struct FatalError {
  int errorNumber;
  int location;
  // A line that says what happened, shown before "Program Aborted; ...".
  std::string message = {};
  // The file that failed (empty: the data folder is named instead).
  std::string path = {};
  // Why, where the error number's usual cause would mislead (a lock held
  // by another run is no permission problem).
  std::string reason = {};
};

// The error trap: a failure the program cannot go on from is raised here
// and unwinds to the entry point.
[[noreturn]] void RaiseError(int errorNumber, int location);
[[noreturn]] void RaiseError(int errorNumber, int location, const std::string& message);
[[noreturn]] void Raise(const FileResult& result);
inline void RaiseIfFailed(const FileResult& result) {
  if (result.failed()) Raise(result);
}

// Raises the interruption when a signal is pending.
void CheckInterrupt();

// What the last line of an entry of PELTRANO.ERR tells: how far into the
// caller log the run had got.
struct ErrorContext {
  Number logLineNumber = 0;
  std::string callerLogPath;
};

// Appends the three-line entry to PELTRANO.ERR (or standard error when the
// log cannot be written, with the reason), for a failure the program goes
// on from (a print that failed).
// False when it went to standard error.
bool LogError(platform::Host& host, const FatalError& error, const ErrorContext& context);

// LogError, then "Program Aborted; See PELTRANO.ERR for details." shown
// and the end of the run returned, with a line on standard error that
// names the file and the reason ("peltrano: /srv/bbs/PELTRANO.RPT:
// Permission denied"). When the log could not be written, the last line
// says that its entry is on standard error instead. Called by the entry
// point.
RunOutcome ReportFatalError(platform::Host& host, const FatalError& error, const ErrorContext& context);

int ExitStatusFor(const FatalError& error);

}  // namespace core
