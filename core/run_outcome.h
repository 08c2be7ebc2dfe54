#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/export_spool.h"
#include "platform/host.h"

namespace core {

namespace exit_status {
constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;
// --strict: a finished statistics run that could count nothing.
constexpr int kNothingCounted = 3;
// A change of the data folder is made, but a step after its commit point
// failed: the next start completes it, and nothing is to be run again.
constexpr int kMadeUnfinished = 4;
}  // namespace exit_status

// An export of the report bound for standard output ("-"), spooled until
// the screen is put away, and the location a failure to write it is
// logged with.
struct StandardOutputExport {
  std::shared_ptr<platform::ExportSpool> spool;
  int location = 0;
};

// How a run of the program ended: its exit status and the lines that end
// it, which the entry point prints once the screen is put away: those that
// report a failure or a fault on standard error (cron and scripts look for
// them there), the others ("Done!", the help screen) on standard output.
// When an export goes to standard output, it is written there instead, and
// every line goes to standard error.
struct RunOutcome {
  RunOutcome(int status = exit_status::kDone, std::vector<std::string> endLines = {})
      : exitStatus(status), lines(std::move(endLines)) {}

  int exitStatus = exit_status::kDone;
  std::vector<std::string> lines;
  std::vector<std::string> failureLines;
  std::optional<StandardOutputExport> standardOutput;
  bool linesToStandardError = false;
  // A finished statistics run that could count nothing: nobody is
  // monitored, or the caller log holds no caller line (it said so in a
  // note). It ends with 0, or with kNothingCounted under --strict.
  bool countedNothing = false;
};

// Writes a line that ends the program at the cursor, in the console's
// colours, and keeps it in `outcome` for standard output.
void ShowEndLine(platform::Host& host, RunOutcome& outcome, const std::string& text);
// The same for a line that reports a failure: kept for standard error.
void ShowFailureLine(platform::Host& host, RunOutcome& outcome, const std::string& text);

// A line for standard error that the DOS screen never showed: the host
// path and reason after a DOS message, where to learn more after the
// usage line.
void AddHostLine(RunOutcome& outcome, const std::string& text);

// An end with one line: shown as ShowEndLine does, and returned. Any end
// but a finished one (status 0) reports a failure.
RunOutcome EndWithLine(platform::Host& host, int exitStatus, const std::string& text);

}  // namespace core
