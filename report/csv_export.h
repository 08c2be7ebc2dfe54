#pragma once
#include <string>
#include <string_view>

#include "report/export_sink.h"
#include "report/report_numbers.h"
#include "report/run_additions.h"

namespace report {

// The user report as RFC 4180 CSV in UTF-8 with CR LF line ends: the header
// "number,user,conference,messages,added,from,to,days", then one row per
// monitored user and conference in the order of the user report, each with
// what this run added to it and the report's period (the JSON's "from",
// "to" and "days"). A user with no conference still gets one row, with an
// empty conference and 0 messages, so that every user of the report is in
// the file.
std::string CsvReport(const ReportNumbers& numbers, const RunAdditions& added);
// The same, written to `out` as it is made.
void CsvReport(const ReportNumbers& numbers, const RunAdditions& added, ExportSink& out);

// The history as the same kind of CSV: the header
// "month,user,conference,messages", then one row per month (YYYY-MM), user
// and conference, sorted by month, user and conference.
std::string CsvHistoryReport(const ReportNumbers& numbers);
void CsvHistoryReport(const ReportNumbers& numbers, ExportSink& out);

// A text field: with a leading apostrophe when it begins with "=", "+",
// "-", "@", a tab or a CR, which a spreadsheet would take for a formula;
// then quoted (and its double quotes doubled) when it holds a comma, a
// double quote or a line end. Counts are written as numbers, never
// through it.
std::string CsvField(std::string_view utf8);

}  // namespace report
