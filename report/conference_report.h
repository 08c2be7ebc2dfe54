#pragma once
#include <string>

#include "store/conference_table.h"

namespace report {

inline constexpr const char* kConferenceReportTitle = "Peltrano v1.0 Conf Report";

// The conference report after its header: a "Messages left" line per
// conference of GlobalConf in the table's order (the caller sorts it), the
// number of conferences and the grand total, then the form-feed line.
std::string ConferenceReportBody(const store::ConferenceTable& globalConf);

}  // namespace report
