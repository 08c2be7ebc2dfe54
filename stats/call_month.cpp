#include "stats/call_month.h"

namespace stats {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
int TwoDigits(const char* at) { return (at[0] - '0') * 10 + (at[1] - '0'); }

int DaysIn(int month, int year) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// The two-digit years of the BBS era: PCBoard's logs begin in the 1980s.
constexpr int kFirstTwoDigitYear = 80;

}  // namespace

// Read once per monitored call: plain tests of the characters.
std::optional<CallDay> DayOfCall(std::string_view line) {
  if (line.size() < 8 || line[2] != '-' || line[5] != '-') return std::nullopt;
  const char* at = line.data();
  for (int i : {0, 1, 3, 4, 6, 7})
    if (!IsDigit(at[i])) return std::nullopt;
  int year = TwoDigits(at + 6);
  std::size_t end = 8;
  if (line.size() >= 10 && IsDigit(at[8]) && IsDigit(at[9])) {
    year = year * 100 + TwoDigits(at + 8);
    end = 10;
  } else {
    year += year >= kFirstTwoDigitYear ? 1900 : 2000;
  }
  // "12-20-261" is no date of either form.
  if (line.size() > end && line[end] != ' ') return std::nullopt;
  int month = TwoDigits(at), day = TwoDigits(at + 3);
  if (month < 1 || month > 12 || day < 1 || day > DaysIn(month, year)) return std::nullopt;
  return (year * 100 + month) * 100 + day;
}

std::optional<store::Month> CallMonth(std::string_view line) {
  std::optional<CallDay> day = DayOfCall(line);
  if (!day) return std::nullopt;
  return MonthOfDay(*day);
}

std::optional<store::Month> MonthOfDate(std::string_view mmddyyyy) {
  if (mmddyyyy.size() != 10) return std::nullopt;
  return CallMonth(mmddyyyy);
}

}  // namespace stats
