#pragma once
#include <optional>
#include <string>

#include "core/locations.h"
#include "core/text.h"
#include "platform/file_system.h"

namespace core {

// A failure, as a value: handed back step by step to the caller that
// tolerates it, or to the entry point, which writes the entry of
// PELTRANO.ERR and ends with "Program Aborted; ...".
struct Failure {
  int errorNumber;
  int location;
  // A line that says what happened, shown before "Program Aborted; ...".
  std::string message = {};
  // The file that failed (empty: the data folder is named instead).
  std::string path = {};
  // Why, where the error number's usual cause would mislead (a lock held
  // by another run is no permission problem).
  std::string reason = {};
  // The failure came after a change's commit point: the change is made and
  // the next start completes it, so the run says that (exit status 4)
  // instead of "Program Aborted; ...".
  bool changeMade = false;
  // How far into the caller log the scan had got when the run failed (in
  // the scan, or after it: its last line): its "Choked at line"; none
  // before the scan.
  std::optional<Number> logLine = {};
};

// The error number of a run ended by a signal, as the shell gives it.
constexpr int SignalErrorNumber(int signal) { return 128 + signal; }

// The failure that ends a run cut short by the signal: 128 + the signal at
// location 900, naming no file.
inline Failure InterruptionBy(int signal) { return {SignalErrorNumber(signal), loc::kSignal}; }

inline bool IsInterruption(const Failure& failure) { return failure.location == loc::kSignal; }
// The signal that ended the run; only of an interruption.
inline int SignalOf(const Failure& failure) { return failure.errorNumber - SignalErrorNumber(0); }

// Whether a file operation failed because the file does not exist: the one
// failure of opening or deleting one of the program's own files that is
// normal. Any other (permission, a folder in its place, an I/O error) is not.
inline bool IsMissing(const Failure& failure) { return failure.errorNumber == platform::err::kFileNotFound; }

// A failure that says its own cause, whatever the caller says of its own
// failures: a signal that cut the operation short, or one of the program's
// own files refused (a link, a third user's file) with its message.
inline bool TellsItsOwnCause(const Failure& failure) { return IsInterruption(failure) || !failure.message.empty(); }

}  // namespace core
