#pragma once
#include <string>

#include "report/report_numbers.h"

namespace report {

// The report as one UTF-8 JSON object for scripts and dashboards:
//   {"program": "peltrano", "version": ..., "format": 1, "written": ...,
//    "from": ..., "to": ..., "days": ...,
//    "users": [{"number": "001", "name": ..., "messages": ...,
//               "conferences": [{"name": ..., "messages": ...}, ...]}, ...],
//    "conferences": [{"name": ..., "messages": ...}, ...], "messages": ...}
// in the order of the report, one conference per line.
std::string JsonReport(const ReportNumbers& numbers);

// The "format" of the object JsonReport writes.
inline constexpr int kJsonFormat = 1;

// A UTF-8 text as a JSON string, quotes included: the double quote, the
// backslash and every control character escaped.
std::string JsonString(std::string_view utf8);

}  // namespace report
