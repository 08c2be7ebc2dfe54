#pragma once
#include <string>

namespace core {

// The switches found in the upper-cased command line. /H, /M and /S are
// looked for with the /F= value left out, so that a host path such as
// /F=/home/bbs/PCBOARD.DAT or /F=/srv/... is never read as a switch.
struct Switches {
  bool help = false;
  bool hasPcbDat = false;  // "/F=" present
  std::string pcbDatPath;  // after the "=" of the first "/F=", up to the first blank
  bool menu = false;
  bool reset = false;
};

Switches ParseSwitches(const std::string& upperCasedCommandLine);

// The command tail: the arguments joined with single blanks.
std::string CommandTail(int argc, const char* const* argv);

}  // namespace core
