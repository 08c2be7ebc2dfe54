#include "report/export_text.h"

#include "platform/cp437.h"

namespace report {
namespace {

bool IsDigits(std::string_view text) {
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

int ValueOf(std::string_view digits) {
  int value = 0;
  for (char c : digits) value = value * 10 + (c - '0');
  return value;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int month, int year) {
  static constexpr int kDays[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month];
}

// The length of the valid UTF-8 sequence at `at`, 0 when none begins there.
std::size_t Utf8SequenceAt(std::string_view text, std::size_t at) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(at);
  if (lead < 0x80) return 1;
  std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                       : lead >= 0xE0 && lead <= 0xEF ? 3
                       : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                      : 0;
  if (length == 0 || at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i)
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
  unsigned char second = byte(at + 1);
  // Overlong forms, the UTF-16 surrogates and what lies beyond U+10FFFF.
  if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) || (lead == 0xF0 && second < 0x90) ||
      (lead == 0xF4 && second > 0x8F))
    return 0;
  return length;
}

}  // namespace

std::string ExportTitle(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t at = 0; at < bytes.size();) {
    std::size_t length = Utf8SequenceAt(bytes, at);
    if (length == 0) {
      out += "\xEF\xBF\xBD";
      ++at;
    } else if (length == 1 && (static_cast<unsigned char>(bytes[at]) < 0x20 || bytes[at] == 0x7F)) {
      out += ' ';
      ++at;
    } else {
      out.append(bytes.substr(at, length));
      at += length;
    }
  }
  return out;
}

std::string ExportText(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  for (char c : cp437) platform::AppendGlyphUtf8(out, static_cast<unsigned char>(c));
  return out;
}

std::optional<std::string> IsoDate(std::string_view date) {
  if (date.size() != 10 || date[2] != '-' || date[5] != '-') return std::nullopt;
  std::string_view month = date.substr(0, 2), day = date.substr(3, 2), year = date.substr(6, 4);
  if (!IsDigits(month) || !IsDigits(day) || !IsDigits(year)) return std::nullopt;
  int m = ValueOf(month), d = ValueOf(day), y = ValueOf(year);
  if (m < 1 || m > 12 || d < 1 || d > DaysInMonth(m, y)) return std::nullopt;
  return std::string(year) + "-" + std::string(month) + "-" + std::string(day);
}

std::string ExportDate(std::string_view date) { return IsoDate(date).value_or(ExportText(date)); }

std::string UserNumber(int position) { return core::ThreeDigits(position); }

}  // namespace report
