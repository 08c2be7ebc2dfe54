#pragma once
#include <string>

#include "report/export_context.h"
#include "report/export_sink.h"
#include "report/report_numbers.h"

namespace report {

// The report as one UTF-8 JSON object for scripts and dashboards:
//   {"program": "peltrano", "version": ..., "format": 2, "title": ...,
//    "written": ..., "from": ..., "to": ..., "days": ...,
//    "users": [{"number": "001", "name": ..., "messages": ..., "added": ...,
//               "conferences": [{"name": ..., "messages": ..., "added": ...}, ...]}, ...],
//    "conferences": [{"name": ..., "messages": ..., "added": ...}, ...],
//    "messages": ..., "added": ..., "history": [...]}
// in the order of the report, one conference per line; "added" is what
// this run counted.
std::string JsonReport(const ReportNumbers& numbers, const ExportContext& context);
// The same, written to `out` as it is made.
void JsonReport(const ReportNumbers& numbers, const ExportContext& context, ExportSink& out);

// The "format" of the object JsonReport writes: 2 since it names its board
// ("title") and says what each run added ("added").
inline constexpr int kJsonFormat = 2;

// A UTF-8 text as a JSON string, quotes included: the double quote, the
// backslash and every control character escaped.
std::string JsonString(std::string_view utf8);

}  // namespace report
