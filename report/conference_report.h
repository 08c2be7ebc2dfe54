#pragma once
#include <string>

#include "report/report_numbers.h"

namespace report {

// "v1.0" as PELTRANO.RPT has always been headed, byte for byte, whatever
// the release; --version and the exports give the package's version.
inline constexpr const char* kConferenceReportTitle = "Peltrano v1.0 Conf Report";

// The conference report after its header: a "Messages left" line per
// conference in the order of the numbers, the number of conferences and
// the grand total, then the form-feed line.
std::string ConferenceReportBody(const ReportNumbers& numbers);

}  // namespace report
