#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/text.h"
#include "platform/export_spool.h"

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
  std::optional<Number> logLine = {};  // where the scan ended, for the entry of a failure to write it
};

// The stream a line that ends the program is printed on: a failure or a
// fault on standard error (cron and scripts look for them there), the
// others ("Done!", the help screen) on standard output.
enum class EndStream { kOutput, kError };

// One line that ends the program. `onScreen`: the entry point shows it on
// the screen too, after the run's last text, as the DOS program printed it;
// a line the DOS screen never showed (a host path and reason), or one the
// run's progress has shown already ("Done!  See PELTRANO.RPT ..."), is not.
struct EndLine {
  std::string text;
  EndStream stream = EndStream::kOutput;
  bool onScreen = true;

  bool operator==(const EndLine&) const = default;
};

// How a run of the program ended, as a value: its exit status and the lines
// that end it, in the order they are shown, which the entry point shows and
// prints once the run is over. Building it draws nothing.
// When an export goes to standard output, it is written there instead, and
// every line goes to standard error.
struct RunOutcome {
  RunOutcome(int status = exit_status::kDone) : exitStatus(status) {}

  int exitStatus = exit_status::kDone;
  std::vector<EndLine> lines;
  std::optional<StandardOutputExport> standardOutput;
  bool linesToStandardError = false;
  // A finished statistics run that could count nothing: nobody is
  // monitored, or the caller log holds no caller line (it said so in a
  // note). It ends with 0, or with kNothingCounted under --strict.
  bool countedNothing = false;

  // A line for standard output, shown on the screen.
  void AddLine(std::string text) { lines.push_back({std::move(text), EndStream::kOutput, true}); }
  // A line that reports a failure, shown on the screen: for standard error.
  void AddFailureLine(std::string text) { lines.push_back({std::move(text), EndStream::kError, true}); }
  // A line for standard error that the DOS screen never showed: the host
  // path and reason after a DOS message, where to learn more after the
  // usage line.
  void AddHostLine(std::string text) { lines.push_back({std::move(text), EndStream::kError, false}); }
  // A line for standard output that the run's progress has shown already.
  void AddShownLine(std::string text) { lines.push_back({std::move(text), EndStream::kOutput, false}); }

  // The texts of the lines for one stream, in order.
  std::vector<std::string> LinesOn(EndStream stream) const;
  std::vector<std::string> OutputLines() const { return LinesOn(EndStream::kOutput); }
  std::vector<std::string> ErrorLines() const { return LinesOn(EndStream::kError); }
};

// An end with one line, shown on the screen. Any end but a finished one
// (status 0) reports a failure.
RunOutcome EndWithLine(int exitStatus, std::string text);

}  // namespace core
