#pragma once
#include <string>

#include "store/conference_table.h"

namespace report {

inline constexpr const char* kUserReportTitle = "Peltrano v1.0 User Report";

// One user's block of the user report: the position (counted from 1) and
// name, a "Messages left" line per conference in the table's order (the
// caller sorts it), the number of conferences and the total.
std::string UserBlock(int position, const std::string& name, const store::ConferenceTable& confs);

}  // namespace report
