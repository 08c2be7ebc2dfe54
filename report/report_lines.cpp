#include "report/report_lines.h"

#include <algorithm>
#include <charconv>

namespace report {
namespace {

constexpr std::size_t kPlaces = 4;
constexpr std::string_view kMessagesLeft = "      Messages left: ";
constexpr std::string_view kConf = "    Conf: ";

// The four-place number appended to `text`: every user's conference is a
// line of the report, so no string is built for its pieces.
void AppendFourPlaceNumber(std::string& text, core::Number value) {
  char digits[24];
  const std::size_t size = static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, value).ptr - digits);
  if (size > kPlaces)
    text += '%';
  else
    text.append(kPlaces - size, ' ');
  text.append(digits, size);
}

void AppendMessagesLine(std::string& text, core::Number count, const std::string& label) {
  text += kMessagesLeft;
  AppendFourPlaceNumber(text, count);
  text += kConf;
  text += label;
}

}  // namespace

std::string Line(const std::string& text) { return text + "\r\n"; }

std::string FourPlaceNumber(core::Number value) {
  std::string text;
  AppendFourPlaceNumber(text, value);
  return text;
}

std::string MessagesLine(core::Number count, const std::string& label) {
  std::string text;
  AppendMessagesLine(text, count, label);
  return text;
}

std::string ConferenceLines(const std::vector<ConferenceMessages>& conferences) {
  // Every user's conference is a line of the report: the lines' room is
  // taken once, from the widths of their counts and labels, and each is
  // copied in, not appended a piece at a time.
  constexpr std::string_view kLineEnd = "\r\n";
  std::size_t size = 0;
  for (const ConferenceMessages& conference : conferences) {
    char digits[24];
    const auto width =
        static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, conference.messages).ptr - digits);
    size += kMessagesLeft.size() + (width > kPlaces ? width + 1 : kPlaces) + kConf.size() + conference.label.size() +
            kLineEnd.size();
  }
  std::string lines(size, ' ');
  char* at = lines.data();
  auto put = [&](std::string_view piece) { at = std::copy(piece.begin(), piece.end(), at); };
  for (const ConferenceMessages& conference : conferences) {
    put(kMessagesLeft);
    char digits[24];
    const auto width =
        static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, conference.messages).ptr - digits);
    if (width > kPlaces)
      *at++ = '%';
    else
      at += kPlaces - width;  // the blanks the room was made of
    put(std::string_view(digits, width));
    put(kConf);
    put(conference.label);
    put(kLineEnd);
  }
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
