#pragma once
#include <string>

#include "core/text.h"
#include "store/conference_table.h"

// The pieces both reports are made of, as text with CR LF line ends.
namespace report {

// A value right-aligned in four places, "-" taking one of them; a value
// that needs more places is written in full after "%": 12345 is "%12345".
std::string FourPlaceNumber(core::Number value);

// "      Messages left: ", the count as a four-place number, "    Conf: "
// and the label (which so starts in column 36).
std::string MessagesLine(core::Number count, const std::string& label);

// One "Messages left" line per entry, in the table's order.
std::string ConferenceLines(const store::ConferenceTable& table);
core::Number TotalCount(const store::ConferenceTable& table);

// What the header of a report shows.
struct ReportPeriod {
  std::string startDate;
  std::string today;
  core::Number elapsedDays = 0;
};

// The seven header lines of both reports, under the given title.
std::string ReportHeader(const std::string& title, const ReportPeriod& period);

// Lines holding one blank, and the line holding only a form feed.
std::string BlankLines(int count);
inline constexpr const char* kFormFeedLine = "\f\r\n";

// The text as a line: the text, then CR LF.
std::string Line(const std::string& text);

}  // namespace report
