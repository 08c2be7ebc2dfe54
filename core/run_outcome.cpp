#include "core/run_outcome.h"

#include "platform/host.h"

namespace core {

namespace {

void ShowOnConsole(platform::Host& host, const std::string& text) {
  host.console().WriteLine(text);
  host.display().Changed();
}

}  // namespace

void ShowEndLine(platform::Host& host, RunOutcome& outcome, const std::string& text) {
  ShowOnConsole(host, text);
  outcome.lines.push_back(text);
}

void ShowFailureLine(platform::Host& host, RunOutcome& outcome, const std::string& text) {
  ShowOnConsole(host, text);
  outcome.failureLines.push_back(text);
}

void AddHostLine(RunOutcome& outcome, const std::string& text) { outcome.failureLines.push_back(text); }

RunOutcome EndWithLine(platform::Host& host, int exitStatus, const std::string& text) {
  RunOutcome outcome(exitStatus);
  if (exitStatus == exit_status::kDone)
    ShowEndLine(host, outcome, text);
  else
    ShowFailureLine(host, outcome, text);
  return outcome;
}

}  // namespace core
