#include "core/text.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <limits>

namespace core {
namespace {

struct CaseMapping {
  unsigned char lower;
  unsigned char upper;
};

// The accented letters of code page 437 and their upper-case partners.
constexpr CaseMapping kAccentedLetters[] = {
    {132, 142},  // a umlaut
    {148, 153},  // o umlaut
    {129, 154},  // u umlaut
    {130, 144},  // e acute
    {164, 165},  // n tilde
    {134, 143},  // a ring
    {135, 128},  // c cedilla
};

constexpr std::array<unsigned char, 256> BuildUpperTable() {
  std::array<unsigned char, 256> table{};
  for (int i = 0; i < 256; ++i) table[i] = static_cast<unsigned char>(i);
  for (int c = 'a'; c <= 'z'; ++c) table[c] = static_cast<unsigned char>(c - 32);
  for (const auto& mapping : kAccentedLetters) table[mapping.lower] = mapping.upper;
  return table;
}

constexpr auto kUpperTable = BuildUpperTable();

}  // namespace

unsigned char UpperCaseByte(unsigned char byte) { return kUpperTable[byte]; }

std::string UpperCase(std::string_view text) {
  std::string result;
  UpperCaseInto(text, result);
  return result;
}

void UpperCaseInto(std::string_view text, std::string& result) {
  result.resize(text.size());
  for (std::size_t i = 0; i < text.size(); ++i)
    result[i] = static_cast<char>(kUpperTable[static_cast<unsigned char>(text[i])]);
}

std::string CountText(Number value) {
  std::string digits = std::to_string(value);
  return value < 0 ? digits : " " + digits;
}

std::string_view CountText(Number value, CountTextRoom& room) {
  char* start = room.bytes;
  if (value >= 0) *start++ = ' ';
  auto end = std::to_chars(start, room.bytes + sizeof room.bytes, value).ptr;
  return std::string_view(room.bytes, static_cast<std::size_t>(end - room.bytes));
}

std::string PrintedNumber(Number value) { return CountText(value) + " "; }

Number CountValue(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  Number value = 0;
  constexpr Number kLimit = std::numeric_limits<Number>::max() / 10 - 9;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (value > kLimit) break;  // a hand-edited count never overflows
    value = value * 10 + (text[i] - '0');
  }
  return negative ? -value : value;
}

std::string ThreeDigits(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%03d", value);
  return text;
}

}  // namespace core
