#pragma once
#include <string>
#include <vector>

namespace core {

// Runs the program on its arguments with the host services installed:
// start-up, then the statistics run or the menu. Returns the exit status;
// the lines that end the program are in State().EndLines.
int RunProgram(const std::vector<std::string>& arguments);

}  // namespace core
