#pragma once
#include <string>

#include "report/report_numbers.h"

namespace report {

inline constexpr const char* kUserReportTitle = "Peltrano v1.0 User Report";

// One user's block of the user report: the position and name, a "Messages
// left" line per conference in the order given, the number of conferences
// and the total.
std::string UserBlock(const UserMessages& user);

}  // namespace report
