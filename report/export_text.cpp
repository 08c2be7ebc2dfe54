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

}  // namespace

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
