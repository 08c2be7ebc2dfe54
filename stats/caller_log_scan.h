#pragma once
#include <optional>
#include <string>

#include "core/files.h"
#include "core/status.h"
#include "platform/line_end_bits.h"
#include "stats/message_counter.h"
#include "stats/scan_progress.h"
#include "store/history_file.h"

namespace stats {

class HistoryRecorder;

// Where the scan's messages go into the history, if anywhere: the offset in
// the log where the scan begins, and the month of the call going on there.
struct ScanHistory {
  HistoryRecorder* recorder = nullptr;
  std::uint64_t offsetBase = 0;
  store::Month monthGoingOn = 0;
};

// The caller log as the scan reads it: the file, opened where the scan
// begins; the layout of its caller lines (the alternate layout's name
// column); the vectors its line ends are found with.
struct CallerLogToScan {
  core::InputFile& file;
  bool altLayout = false;
  platform::VectorWidth vectors = platform::VectorWidth::kSse2;
};

// Reads the open caller log to its end, line by line, and counts into
// `counted`; the call still open at the end is ended, so no monitored call
// is open afterwards. `lineNumber` is the number of the line before the
// first read, and the line being read while the scan goes on. A run with
// /I that reads on from where an earlier one stopped names the caller
// whose monitored call was going on there, and gets back the one whose
// call is going on at the end. The progress is told of every line, caller
// and user file. What ends the run instead (a line that cannot be read, a
// signal, a statistics file that cannot be) is the status.
core::Result<std::optional<std::string>> ScanCallerLog(const CountedTables& counted, const CallerLogToScan& log,
                                                       ScanProgress& progress, core::Number& lineNumber,
                                                       const std::optional<std::string>& callGoingOn = {},
                                                       const ScanHistory& history = {});

}  // namespace stats
