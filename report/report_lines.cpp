#include "report/report_lines.h"

#include "core/state.h"
#include "platform/host.h"
#include "report/sort_by_count.h"

namespace report {
namespace {

constexpr std::size_t kPlaces = 4;

}  // namespace

std::string FourPlaceNumber(core::Number value) {
  std::string digits = std::to_string(value);
  if (digits.size() > kPlaces) return "%" + digits;
  return std::string(kPlaces - digits.size(), ' ') + digits;
}

std::string MessagesLine(core::Number count, const std::string& label) {
  return "      Messages left: " + FourPlaceNumber(count) + "    Conf: " + label;
}

core::Number WriteSortedConferences(core::OutputFile& report, std::vector<core::ConfEntry>& table,
                                    int count) {
  SortByCount(table, count);
  core::Number total = 0;
  for (int entry = 1; entry <= count; ++entry) {
    core::Number value = core::CountValue(table[entry].count);
    report.WriteLine(MessagesLine(value, table[entry].label));
    total = core::SaturatingAdd(total, value);
  }
  return total;
}

void WriteReportHeader(core::OutputFile& report, const std::string& title) {
  const core::ProgramState& s = core::State();
  report.WriteLine(std::string(27, ' ') + title);
  report.WriteLine(std::string(27, ' ') + std::string(25, '='));
  report.WriteLine(" ");
  report.WriteLine(std::string(26, ' ') + "From " + s.StartDate + " to " +
                   platform::TheHost().clock().Today());
  report.WriteLine(std::string(28, ' ') + "Statistics over" + core::PrintedNumber(s.ElapsedDays) + "days.");
  report.WriteLine(" ");
  report.WriteLine(std::string(78, '-'));
}

void WriteBlankLines(core::OutputFile& report, int count) {
  for (int line = 0; line < count; ++line) report.WriteLine(" ");
}

void WriteFormFeedLine(core::OutputFile& report) { report.WriteLine("\f"); }

}  // namespace report
