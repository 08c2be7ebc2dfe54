#pragma once
#include <string>
#include <vector>

namespace core {

namespace exit_status {
constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;
}  // namespace exit_status

// How a run of the program ended: its exit status and the lines that end
// it, which the entry point prints on standard output once the screen is
// put away.
struct RunOutcome {
  int exitStatus = exit_status::kDone;
  std::vector<std::string> lines;
};

// Writes a line that ends the program at the cursor, in the console's
// colours, and keeps it in `outcome` for standard output.
void ShowEndLine(RunOutcome& outcome, const std::string& text);

// An end with one line: shown as ShowEndLine does, and returned.
RunOutcome EndWithLine(int exitStatus, const std::string& text);

}  // namespace core
