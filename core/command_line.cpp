#include "core/command_line.h"

namespace core {

Switches ParseSwitches(const std::string& commandLine) {
  Switches switches;
  std::string searched = commandLine;
  auto pcbDat = commandLine.find("/F=");
  if (pcbDat != std::string::npos) {
    auto valueStart = pcbDat + 3;
    auto valueEnd = commandLine.find(' ', valueStart);
    if (valueEnd == std::string::npos) valueEnd = commandLine.size();
    switches.hasPcbDat = true;
    switches.pcbDatPath = commandLine.substr(valueStart, valueEnd - valueStart);
    searched.erase(valueStart, valueEnd - valueStart);
  }
  auto holds = [&](const char* text) { return searched.find(text) != std::string::npos; };
  switches.help = holds("/H");
  switches.menu = holds("/M");
  switches.reset = holds("/S");
  return switches;
}

std::string CommandTail(int argc, const char* const* argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  // DOS handed over the tail with its leading blanks removed.
  auto start = tail.find_first_not_of(' ');
  return start == std::string::npos ? std::string() : tail.substr(start);
}

}  // namespace core
