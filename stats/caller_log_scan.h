#pragma once
#include <optional>
#include <string>

#include "core/files.h"
#include "core/status.h"
#include "stats/scan_progress.h"
#include "store/history_file.h"
#include "store/run_data.h"

namespace stats {

class HistoryRecorder;

// Where the scan's messages go into the history, if anywhere: the offset in
// the log where the scan begins, and the month of the call going on there.
struct ScanHistory {
  HistoryRecorder* recorder = nullptr;
  std::uint64_t offsetBase = 0;
  store::Month monthGoingOn = 0;
};

// Reads the open caller log to its end, line by line, and drives the
// statistics update; the call still open at the end is ended, so no
// monitored call is open afterwards. A run with /I that reads on from where
// an earlier one stopped names the caller whose monitored call was going on
// there, and gets back the one whose call is going on at the end. The
// progress is told of every line, caller and user file. What ends the run
// instead (a line that cannot be read, a signal, a statistics file that
// cannot be) is the status.
core::Result<std::optional<std::string>> ScanCallerLog(store::RunData& run, core::InputFile& callerLog,
                                                       ScanProgress& progress,
                                                       const std::optional<std::string>& callGoingOn = {},
                                                       const ScanHistory& history = {});

}  // namespace stats
