#pragma once
#include <string>
#include <vector>

#include "core/files.h"
#include "core/state.h"
#include "core/text.h"

namespace report {

// A value right-aligned in four places, "-" taking one of them; a value
// that needs more places is written in full after "%": 12345 is "%12345".
std::string FourPlaceNumber(core::Number value);

// "      Messages left: ", the count as a four-place number, "    Conf: "
// and the label (which so starts in column 36).
std::string MessagesLine(core::Number count, const std::string& label);

// Sorts entries 1 to `count` of a conference table by count and writes one
// "Messages left" line for each, highest first; returns the sum of counts.
core::Number WriteSortedConferences(core::OutputFile& report, std::vector<core::ConfEntry>& table,
                                    int count);

// The seven header lines of both reports, under the given title.
void WriteReportHeader(core::OutputFile& report, const std::string& title);

// A line holding one blank, and the line holding only a form feed.
void WriteBlankLines(core::OutputFile& report, int count);
void WriteFormFeedLine(core::OutputFile& report);

}  // namespace report
