#pragma once
#include <string>
#include <vector>

#include "core/text.h"
#include "report/report_numbers.h"

// The pieces both reports are made of, as text with CR LF line ends.
namespace report {

// A value right-aligned in four places, "-" taking one of them; a value
// that needs more places is written in full after "%": 12345 is "%12345".
std::string FourPlaceNumber(core::Number value);

// "      Messages left: ", the count as a four-place number, "    Conf: "
// and the label (which so starts in column 36).
std::string MessagesLine(core::Number count, const std::string& label);

// One "Messages left" line per conference, in the order given.
std::string ConferenceLines(const std::vector<ConferenceMessages>& conferences);

// The seven header lines of both reports, under the given title.
std::string ReportHeader(const std::string& title, const ReportPeriod& period);

// Lines holding one blank, and the line holding only a form feed.
std::string BlankLines(int count);
inline constexpr const char* kFormFeedLine = "\f\r\n";

// The text as a line: the text, then CR LF.
std::string Line(const std::string& text);

}  // namespace report
