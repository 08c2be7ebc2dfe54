#pragma once
#include <string>

namespace core {

// Runs the program on a command tail with the host services installed:
// start-up, then the statistics run or the menu. Returns the exit status;
// the lines that end the program are in State().EndLines.
int RunProgram(const std::string& commandTail);

}  // namespace core
