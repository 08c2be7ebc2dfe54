#include "report/csv_export.h"

#include "report/export_text.h"

namespace report {
namespace {

constexpr const char* kLineEnd = "\r\n";

// The period of the report, the same on every row, so that rows of several
// runs put together still say which statistics they come from.
std::string PeriodFields(const ReportPeriod& period) {
  return CsvField(ExportDate(period.startDate)) + "," + CsvField(ExportDate(period.today)) + "," +
         std::to_string(period.elapsedDays);
}

std::string Row(const UserMessages& user, std::string_view label, core::Number messages, core::Number added,
                const std::string& period) {
  return UserNumber(user.position) + "," + CsvField(ExportText(user.name)) + "," + CsvField(ExportText(label)) + "," +
         std::to_string(messages) + "," + std::to_string(added) + "," + period + kLineEnd;
}

}  // namespace

std::string CsvField(std::string_view utf8) {
  // A spreadsheet takes a cell that begins with one of these for a formula
  // (=1+1, @CMD, -2+3) and runs it; a leading apostrophe makes it text, as
  // OWASP advises for CSV files. Names and labels come from callers.
  std::string guarded;
  if (!utf8.empty() && std::string_view("=+-@\t\r").find(utf8.front()) != std::string_view::npos) {
    guarded = "'" + std::string(utf8);
    utf8 = guarded;
  }
  if (utf8.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(utf8);
  std::string out = "\"";
  for (char c : utf8) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string CsvReport(const ReportNumbers& numbers, const RunAdditions& added) {
  TextSink out;
  CsvReport(numbers, added, out);
  return out.text;
}

void CsvReport(const ReportNumbers& numbers, const RunAdditions& added, ExportSink& out) {
  out += std::string("number,user,conference,messages,added,from,to,days") + kLineEnd;
  const std::string period = PeriodFields(numbers.period);
  numbers.ForEachUser([&](const UserMessages& user, std::size_t u) {
    if (user.conferences.empty()) out += Row(user, "", 0, 0, period);
    for (std::size_t k = 0; k < user.conferences.size(); ++k)
      out += Row(user, user.conferences[k].label, user.conferences[k].messages, added.OfUserConference(u, k), period);
  });
}

std::string CsvHistoryReport(const ReportNumbers& numbers) {
  TextSink out;
  CsvHistoryReport(numbers, out);
  return out.text;
}

void CsvHistoryReport(const ReportNumbers& numbers, ExportSink& out) {
  out += std::string("month,user,conference,messages") + kLineEnd;
  for (store::HistoryRows::Row row : numbers.history)
    out += store::MonthText(row.month) + "," + CsvField(ExportText(row.user)) + "," +
           CsvField(ExportText(row.conference)) + "," + std::to_string(row.messages) + kLineEnd;
}

}  // namespace report
