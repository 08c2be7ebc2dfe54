#include "core/run_outcome.h"

#include "platform/host.h"

namespace core {

void ShowEndLine(RunOutcome& outcome, const std::string& text) {
  platform::TheHost().console().WriteLine(text);
  platform::TheHost().display().Changed();
  outcome.lines.push_back(text);
}

RunOutcome EndWithLine(int exitStatus, const std::string& text) {
  RunOutcome outcome{exitStatus, {}};
  ShowEndLine(outcome, text);
  return outcome;
}

}  // namespace core
