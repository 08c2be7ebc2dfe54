#include "report/report_lines.h"

namespace report {
namespace {

constexpr std::size_t kPlaces = 4;

}  // namespace

std::string Line(const std::string& text) { return text + "\r\n"; }

std::string FourPlaceNumber(core::Number value) {
  std::string digits = std::to_string(value);
  if (digits.size() > kPlaces) return "%" + digits;
  return std::string(kPlaces - digits.size(), ' ') + digits;
}

std::string MessagesLine(core::Number count, const std::string& label) {
  return "      Messages left: " + FourPlaceNumber(count) + "    Conf: " + label;
}

std::string ConferenceLines(const std::vector<ConferenceMessages>& conferences) {
  std::string lines;
  for (const ConferenceMessages& conference : conferences)
    lines += Line(MessagesLine(conference.messages, conference.label));
  return lines;
}

std::string ReportHeader(const std::string& title, const ReportPeriod& period) {
  return Line(std::string(27, ' ') + title) + Line(std::string(27, ' ') + std::string(25, '=')) + Line(" ") +
         Line(std::string(26, ' ') + "From " + period.startDate + " to " + period.today) +
         Line(std::string(28, ' ') + "Statistics over" + core::PrintedNumber(period.elapsedDays) + "days.") +
         Line(" ") + Line(std::string(78, '-'));
}

std::string BlankLines(int count) {
  std::string lines;
  for (int line = 0; line < count; ++line) lines += Line(" ");
  return lines;
}

}  // namespace report
