#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "core/files.h"
#include "core/status.h"
#include "platform/line_end_bits.h"
#include "stats/caller_log_sink.h"
#include "stats/conference_numbers.h"
#include "stats/scan_progress.h"
#include "store/user_list.h"

namespace stats {

// The caller log as the scan reads it: the file, opened where the scan
// begins; the layout of its caller lines (the alternate layout's name
// column); the vectors its line ends are found with; where the part opened
// begins in the log, as an offset and as the lines before it.
struct CallerLogToScan {
  core::InputFile& file;
  bool altLayout = false;
  platform::VectorWidth vectors = platform::VectorWidth::kSse2;
  std::uint64_t startOffset = 0;
  core::Number linesBefore = 0;
};

// How far the scan read: the number of the log's last line (from its
// first), and whose monitored call was going on there.
struct ScannedLog {
  core::Number lines = 0;
  std::optional<std::string> callGoingOn;
};

// Reads the open caller log to its end, line by line, and tells `sink` of
// the monitored calls of `users` (who do not change while it reads) and
// their messages, each label by its number in `labels`; the call still
// open at the end is ended, so no monitored call is open afterwards. A run
// with /I that reads on from where an earlier one stopped names the caller
// whose monitored call was going on there. The progress is told of every
// line, caller and user file. What ends the run instead (a line that
// cannot be read, a signal, a statistics file that cannot be had) is the
// status, with the line it came on.
core::Result<ScannedLog> ScanCallerLog(const store::UserList& users, const CallerLogToScan& log,
                                       ConferenceNumbers& labels, CallerLogSink& sink, ScanProgress& progress,
                                       const std::optional<std::string>& callGoingOn = {});

// A failure that names the caller-log line it came on, for PELTRANO.ERR
// (one that names a line already keeps it); anything else as it is.
core::Status AtLogLine(core::Status status, core::Number line);

// Throws the exception being handled again as the program's fault
// (core::ProgramFault) that names the caller-log line it came on, unless it
// names one already. Only in a catch block.
[[noreturn]] void RethrowAtLogLine(core::Number line);

}  // namespace stats
