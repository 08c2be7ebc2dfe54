/*
 * Reads the beginning of a caller log line by line, stopping at the first caller line, and
 * separately words the note for a log without one.
 */
#include "stats/caller_line_check.h"

#include <string_view>

#include "core/files.h"
#include "core/locations.h"
#include "stats/caller_log_lines.h"

namespace stats {

bool HoldsCallerLine(platform::OpenFile& log, std::uint64_t end, int nameColumn) {
  core::InputFile part;
  if (part.OpenPart(log, {}, 0, end, core::loc::kCallerLogRead).failed()) return true;
  std::string_view line;
  while (!part.AtEnd()) {
    if (part.ReadLine(line, core::loc::kCallerLogRead).failed()) return true;
    // A "(" in a separator, logoff or six-blank line does not count, since KindOfLine tests those
    // kinds first.
    if (KindOfLine(line, nameColumn) == LineKind::kCaller) return true;
  }
  return false;
}

std::string NoCallerLineNote(const std::string& callerLogPath, const std::string& hostPath) {
  // The host path is added only when it tells more: "LOG" with "/d/log" gives "LOG (/d/log)",
  // while an empty or equal one leaves "LOG".
  std::string named =
      hostPath.empty() || hostPath == callerLogPath ? callerLogPath : callerLogPath + " (" + hostPath + ")";
  return "Peltrano: the caller log " + named +
         " holds no caller line, so nothing was counted; item 30 of PCBOARD.DAT names the caller log.";
}

}  // namespace stats
