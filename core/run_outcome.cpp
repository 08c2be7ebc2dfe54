#include "core/run_outcome.h"

#include "platform/host.h"

namespace core {

namespace {

void ShowOnConsole(const std::string& text) {
  platform::TheHost().console().WriteLine(text);
  platform::TheHost().display().Changed();
}

}  // namespace

void ShowEndLine(RunOutcome& outcome, const std::string& text) {
  ShowOnConsole(text);
  outcome.lines.push_back(text);
}

void ShowFailureLine(RunOutcome& outcome, const std::string& text) {
  ShowOnConsole(text);
  outcome.failureLines.push_back(text);
}

void AddHostLine(RunOutcome& outcome, const std::string& text) { outcome.failureLines.push_back(text); }

RunOutcome EndWithLine(int exitStatus, const std::string& text) {
  RunOutcome outcome(exitStatus);
  if (exitStatus == exit_status::kDone) ShowEndLine(outcome, text);
  else ShowFailureLine(outcome, text);
  return outcome;
}

}  // namespace core
