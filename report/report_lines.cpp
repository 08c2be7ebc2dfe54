#include "report/report_lines.h"

#include "core/state.h"
#include "platform/host.h"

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
