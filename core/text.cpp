#include "core/text.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

#include "platform/ascii_case.h"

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
  for (int c = 'a'; c <= 'z'; ++c) table[c] = static_cast<unsigned char>(platform::UpperAscii(static_cast<char>(c)));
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

namespace {

constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

}  // namespace

std::uint64_t UpperCaseWordByTable(std::uint64_t bytes) {
  unsigned char each[8];
  std::memcpy(each, &bytes, 8);
  for (unsigned char& byte : each) byte = kUpperTable[byte];
  std::memcpy(&bytes, each, 8);
  return bytes;
}

void UpperCaseInto(std::string_view text, std::string& result) {
  // A name for every caller line: eight bytes at a time where none is from
  // 128 up (the accented letters are there, and go through the table).
  result.resize(text.size());
  const char* from = text.data();
  char* to = result.data();
  const std::size_t size = text.size();
  std::size_t at = 0;
  for (; at + 8 <= size; at += 8) {
    std::uint64_t word;
    std::memcpy(&word, from + at, 8);
    if ((word & kHighBits) == 0) {
      word = UpperCasePlainWord(word);
      std::memcpy(to + at, &word, 8);
      continue;
    }
    for (std::size_t i = at; i < at + 8; ++i)
      to[i] = static_cast<char>(kUpperTable[static_cast<unsigned char>(from[i])]);
  }
  for (; at < size; ++at) to[at] = static_cast<char>(kUpperTable[static_cast<unsigned char>(from[at])]);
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
  // Gathered as a negative number, whose range reaches one further.
  constexpr Number kMin = std::numeric_limits<Number>::min();
  Number value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    int digit = text[i] - '0';
    if (value < (kMin + digit) / 10) {
      value = kMin;
      break;
    }
    value = value * 10 - digit;
  }
  if (negative) return value;
  return value == kMin ? std::numeric_limits<Number>::max() : -value;
}

Number SaturatingAdd(Number a, Number b) {
  Number sum;
  if (__builtin_add_overflow(a, b, &sum))
    return b > 0 ? std::numeric_limits<Number>::max() : std::numeric_limits<Number>::min();
  return sum;
}

std::string ThreeDigits(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%03d", value);
  return text;
}

std::string FirstItemOfLine(const std::string& line) {
  std::size_t start = line.find_first_not_of(" \t\n");
  if (start == std::string::npos) return {};
  if (line[start] == '"') {
    std::size_t close = line.find('"', start + 1);
    return line.substr(start + 1, close == std::string::npos ? std::string::npos : close - start - 1);
  }
  std::size_t comma = line.find(',', start);
  return line.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
}

}  // namespace core
