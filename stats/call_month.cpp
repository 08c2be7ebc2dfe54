#include "stats/call_month.h"

namespace stats {
namespace {

bool Digits(std::string_view text) {
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return !text.empty();
}

int Value(std::string_view digits) {
  int value = 0;
  for (char c : digits) value = value * 10 + (c - '0');
  return value;
}

int DaysIn(int month, int year) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// The two-digit years of the BBS era: PCBoard's logs begin in the 1980s.
constexpr int kFirstTwoDigitYear = 80;

}  // namespace

std::optional<store::Month> CallMonth(std::string_view line) {
  if (line.size() < 8 || line[2] != '-' || line[5] != '-') return std::nullopt;
  std::string_view month = line.substr(0, 2), day = line.substr(3, 2);
  std::size_t yearDigits = line.size() >= 10 && Digits(line.substr(6, 4)) ? 4 : 2;
  std::string_view yearText = line.substr(6, yearDigits);
  if (!Digits(month) || !Digits(day) || !Digits(yearText)) return std::nullopt;
  // "12-20-261" is no date of either form.
  if (line.size() > 6 + yearDigits && line[6 + yearDigits] != ' ') return std::nullopt;
  int year = Value(yearText);
  if (yearDigits == 2) year += year >= kFirstTwoDigitYear ? 1900 : 2000;
  int monthNumber = Value(month), dayNumber = Value(day);
  if (monthNumber < 1 || monthNumber > 12 || dayNumber < 1 || dayNumber > DaysIn(monthNumber, year))
    return std::nullopt;
  return year * 100 + monthNumber;
}

std::optional<store::Month> MonthOfDate(std::string_view mmddyyyy) {
  if (mmddyyyy.size() != 10) return std::nullopt;
  return CallMonth(mmddyyyy);
}

}  // namespace stats
