#pragma once
#include <string>
#include <string_view>

#include "report/export_context.h"
#include "report/export_sink.h"
#include "report/report_numbers.h"

namespace report {

// The report as one HTML5 page with everything inline (style and SVG bars;
// no script, no font, no image, nothing fetched), headed by the context's
// title: the period and day count, what this run added, a chart of the
// messages per conference with the totals, a chart of each user's total,
// and per user a table of conferences with counts, each count with what
// this run added to it; then the history. The charts are tables whose rows
// carry the numbers as text and a bar drawn in SVG, so screen readers,
// search engines and print see the numbers.
std::string HtmlReport(const ReportNumbers& numbers, const ExportContext& context);
// The same, written to `out` as it is made.
void HtmlReport(const ReportNumbers& numbers, const ExportContext& context, ExportSink& out);

// A UTF-8 text escaped for HTML text and attribute values.
std::string HtmlText(std::string_view utf8);

}  // namespace report
