#pragma once
#include <string>

#include "core/status.h"

namespace core {

// Where the platform's error numbers become failures: once, here, for
// every file operation of the program.

// An operation's outcome: ok for 0 (platform::err::kNone), else its error
// number at `location`, naming `path`.
Status FileOutcome(int error, int location, const std::string& path);

// A read's, or that of an open that may wait: one that failed while a
// signal was pending was cut short by it, and fails as the interruption,
// naming no file (the data folder is named instead).
Status ReadOutcome(int error, int location, const std::string& path);

}  // namespace core
