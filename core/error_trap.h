#pragma once
#include <string>

#include "core/run_outcome.h"
#include "core/status.h"
#include "core/text.h"
#include "platform/host.h"

namespace core {

// The error log in the data folder.
inline constexpr const char* kErrorLogFile = "PELTRANO.ERR";

// A fault of the program itself (a window beyond the stack's slots, memory
// that cannot be had): thrown, and caught by the one trap at the entry
// point, which ends the run as it ends any failure. Everything else that
// ends a run is returned as a Status.
struct ProgramFault {
  Failure error;
};

// The fault of the program that the exception being handled stands for: a
// ProgramFault as thrown, memory that cannot be had or any other standard
// exception as the failure the trap ends the run with. Called only in a
// catch block; an exception of any other kind goes on.
ProgramFault CurrentProgramFault();

// What the last line of an entry of PELTRANO.ERR names besides how far
// into the caller log the run had got (the failure's logLine).
struct ErrorContext {
  std::string callerLogPath;
};

// Appends the three-line entry to PELTRANO.ERR (or standard error when the
// log cannot be written, with the reason), for a failure the program goes
// on from (a print that failed).
// False when it went to standard error.
bool LogError(platform::Host& host, const Failure& error, const ErrorContext& context);

// LogError, then the end of the run returned: "Program Aborted; See
// PELTRANO.ERR for details." for the screen, and a line for standard error
// that names the file and the reason ("peltrano: /srv/bbs/PELTRANO.RPT:
// Permission denied"). When the log could not be written, the last line
// says that its entry is on standard error instead. Called by the entry
// point.
RunOutcome ReportFatalError(platform::Host& host, const Failure& error, const ErrorContext& context);

int ExitStatusFor(const Failure& error);

}  // namespace core
