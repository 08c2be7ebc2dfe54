#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace core {

// Counts, totals and line numbers are 64-bit so that long logs and large
// counts print in full.
using Number = std::int64_t;

// The upper-casing rule: a to z, and the lower-case accented letters of code
// page 437 that have an upper-case partner; every other byte stays.
unsigned char UpperCaseByte(unsigned char byte);
std::string UpperCase(std::string_view text);
// The same into `result`, whose room is kept: no allocation once it is large
// enough (a name for every caller line of a long log).
void UpperCaseInto(std::string_view text, std::string& result);
// Eight bytes below 128 upper-cased at once: a to z lose the bit 32 stands
// for. Adding 128 - 'a' to a byte sets its high bit from 'a' on, adding
// 128 - 'z' - 1 from after 'z' on; no byte carries into the next.
inline std::uint64_t UpperCasePlainWord(std::uint64_t word) {
  constexpr std::uint64_t kEveryByte = 0x0101010101010101ULL;
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  std::uint64_t fromA = word + kEveryByte * (128 - 'a');
  std::uint64_t pastZ = word + kEveryByte * (128 - 'z' - 1);
  return word - ((fromA & ~pastZ & kHighBits) >> 2);
}
// Eight bytes, as they stand in memory, upper-cased by the same rule: for
// names hashed and compared as they are upper-cased, a word at a time.
// Inline where no byte is from 128 up; the accented letters go through
// the table.
std::uint64_t UpperCaseWordByTable(std::uint64_t bytes);
inline std::uint64_t UpperCaseWord(std::uint64_t bytes) {
  if ((bytes & 0x8080808080808080ULL) == 0) [[likely]]
    return UpperCasePlainWord(bytes);
  return UpperCaseWordByTable(bytes);
}

// A number as printed on the screen, the printer or in a text file: a sign
// place (blank or "-"), the digits, and one trailing blank: 20 is " 20 ".
std::string PrintedNumber(Number value);

// A message count as the tables and pair files hold it: the sign place and
// the digits, no trailing blank: 12 is " 12".
std::string CountText(Number value);
// The same into a buffer of the caller's, for texts written by the thousand.
struct CountTextRoom {
  char bytes[24];
};
std::string_view CountText(Number value, CountTextRoom& room);

// The value a count text spells: leading blanks skipped, then an optional
// sign and the digits; a text without digits is 0. A value beyond the
// range of Number (a hand-edited count) is the largest (or smallest) one.
Number CountValue(std::string_view text);

// a + b, held at the largest or smallest Number instead of wrapping round:
// a count or total at the limit stays there.
Number SaturatingAdd(Number a, Number b);

// Three decimal digits with leading zeros: position 7 is "007".
std::string ThreeDigits(int value);

// The first item of a typed line: leading blanks, tabs and line feeds
// skipped; a quoted item runs to the next quote, any other to the first
// comma or the end, trailing blanks included.
std::string FirstItemOfLine(const std::string& line);

}  // namespace core
