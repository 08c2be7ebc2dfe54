#pragma once
#include <map>
#include <string>

namespace testsupport {

// A sample PCBOARD.DAT: `lineCount` lines of "x", CR LF, except the lines
// given (numbered from 1), such as {{30, "CALLER"}} for the caller log.
inline std::string PcboardDat(const std::map<int, std::string>& lines = {}, int lineCount = 95) {
  std::string text;
  for (int line = 1; line <= lineCount; ++line) {
    auto given = lines.find(line);
    text += (given == lines.end() ? std::string("x") : given->second) + "\r\n";
  }
  return text;
}

}  // namespace testsupport
