#pragma once
#include "core/files.h"

namespace stats {

// Reads the open caller log to its end, line by line, and drives the
// statistics update; the call still open at the end is ended, so no
// monitored call is open afterwards.
void ScanCallerLog(core::InputFile& callerLog);

}  // namespace stats
