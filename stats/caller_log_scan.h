#pragma once
#include "core/files.h"
#include "store/run_data.h"

namespace stats {

// Reads the open caller log to its end, line by line, and drives the
// statistics update; the call still open at the end is ended, so no
// monitored call is open afterwards.
void ScanCallerLog(store::RunData& run, core::InputFile& callerLog);

}  // namespace stats
