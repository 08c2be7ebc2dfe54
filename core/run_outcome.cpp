#include "core/run_outcome.h"

namespace core {

std::vector<std::string> RunOutcome::LinesOn(EndStream stream) const {
  std::vector<std::string> texts;
  for (const EndLine& line : lines)
    if (line.stream == stream) texts.push_back(line.text);
  return texts;
}

RunOutcome EndWithLine(int exitStatus, std::string text) {
  RunOutcome outcome(exitStatus);
  if (exitStatus == exit_status::kDone)
    outcome.AddLine(std::move(text));
  else
    outcome.AddFailureLine(std::move(text));
  return outcome;
}

}  // namespace core
