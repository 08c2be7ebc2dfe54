#pragma once
#include <string>

#include "report/report_numbers.h"

namespace report {

// "v1.0" as PELTRANO.RPT has always been headed, byte for byte, whatever
// the release; --version and the exports give the package's version.
inline constexpr const char* kUserReportTitle = "Peltrano v1.0 User Report";

// One user's block of the user report: the position and name, a "Messages
// left" line per conference in the order given, the number of conferences
// and the total.
std::string UserBlock(const UserMessages& user);

}  // namespace report
