#pragma once
#include <string>

#include "report/report_numbers.h"

namespace report {

inline constexpr const char* kConferenceReportTitle = "Peltrano v1.0 Conf Report";

// The conference report after its header: a "Messages left" line per
// conference in the order of the numbers, the number of conferences and
// the grand total, then the form-feed line.
std::string ConferenceReportBody(const ReportNumbers& numbers);

}  // namespace report
