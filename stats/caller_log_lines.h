#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace stats {

// The kinds of caller-log line, decided by the first test that applies, in
// the order of kLineKinds (caller_log_lines.cpp).
enum class LineKind {
  kSeparator,  // "******" first: ignored
  kLogoff,     // "Off Normally" and the like anywhere: the call ends
  kSixBlank,   // six blanks first: a message when it holds "Message Left:"
  kCaller,     // a "(" at or after the name column: a new call begins
  kOther,      // anything else, an empty line included: ignored
};

// Columns counted from 1.
constexpr int kNameColumn = 18;
constexpr int kAltNameColumn = 22;  // with the alternate layout (item 90 of PCBOARD.DAT)
constexpr int kLabelColumn = 21;

int NameColumn(bool altLogLayout);

LineKind KindOfLine(std::string_view line, int nameColumn);

// Whether a line begins with the six bytes of `six`: compared as a word of
// four and one of two (`starts_with` and memcmp order them, through a call
// to memcmp for every line).
inline bool BeginsWithSix(std::string_view line, const char* six) {
  if (line.size() < 6) return false;
  std::uint32_t lineFour, sixFour;
  std::uint16_t lineTwo, sixTwo;
  std::memcpy(&lineFour, line.data(), 4);
  std::memcpy(&sixFour, six, 4);
  std::memcpy(&lineTwo, line.data() + 4, 2);
  std::memcpy(&sixTwo, six + 4, 2);
  return ((lineFour ^ sixFour) | static_cast<std::uint32_t>(lineTwo ^ sixTwo)) == 0;
}

// True for a line whose first six characters are blanks; inline, for the
// scan tells most lines of a caller log apart by it.
inline constexpr std::string_view kSixBlanks = "      ";
inline bool BeginsWithSixBlanks(std::string_view line) { return BeginsWithSix(line, kSixBlanks.data()); }

// The first six characters are "******".
inline bool BeginsAsSeparator(std::string_view line) { return BeginsWithSix(line, "******"); }
// The line holds "Off Abnormally", "Off Normally" or "Off Automatically".
bool HoldsLogoffText(std::string_view line);

// True for a six-blank line that records a message.
bool RecordsMessage(std::string_view line);

// What a line of a call ends or counts, in one search: a logoff when it
// holds a logoff text (HoldsLogoffText), else a message when it records
// one (RecordsMessage).
enum class CallLineKind { kLogoff, kMessage, kOther };
CallLineKind KindOfCallLine(std::string_view line);

// The caller's name: the columns from the name column up to two before the
// first "(" at or after it, upper-cased (a "(" in the name column or the one
// after it gives the empty name). Only for caller lines.
std::string CallerName(std::string_view line, int nameColumn);
// The same columns as they stand in the line, not upper-cased.
std::string_view CallerNameColumns(std::string_view line, int nameColumn);

// Where the first "(" at or after the name column stands, or npos: a
// caller line holds one (the name is the columns up to two before it).
std::size_t OpeningParenthesis(std::string_view line, int nameColumn);
std::string_view CallerNameColumns(std::string_view line, int nameColumn, std::size_t parenthesis);

// The conference label's columns as the line holds them, not upper-cased;
// false when no label can be taken.
bool ConferenceLabelColumns(std::string_view line, std::string_view& columns);

// The conference label: the columns from the label column up to two before
// the first "#" or "(" at or after it, upper-cased. False when the line
// holds neither there, so that no label can be taken.
bool ConferenceLabel(std::string_view line, std::string& label);

}  // namespace stats
