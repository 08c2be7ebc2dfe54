#pragma once
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "store/history_file.h"

namespace stats {

// A day as a number that orders days: year * 10000 + month * 100 + day
// (12-20-26 is 20261220).
using CallDay = int;

// The day of a call, from the date that begins its caller line:
// MM-DD-YY, as PCBoard writes it, or MM-DD-YYYY, in column 1 in either
// layout, followed by a blank or the end of the line. A two-digit year is
// read in the window of the BBS era: 80 to 99 are 1980 to 1999, 00 to 79
// are 2000 to 2079. Nothing for a line that does not begin with a real
// date (13-01-26, 02-30-26, 12-2O-26).
std::optional<CallDay> DayOfCall(std::string_view line);

// DayOfCall of caller lines one after another. A board's calls of one day
// share their date, so the date's bytes are kept with the day they gave,
// and a line that begins with the same bytes is not read again.
class CallDays {
 public:
  std::optional<CallDay> Of(std::string_view line) {
    // DayOfCall reads no more than the first 11 bytes ("MM-DD-YYYY" and
    // the one after it), and the line's length only up to there.
    if (line.size() < kRead) [[unlikely]]
      return DayOfCall(line);
    std::uint64_t head;
    std::uint32_t rest = 0;
    std::memcpy(&head, line.data(), 8);
    std::memcpy(&rest, line.data() + 8, kRead - 8);
    if (head != head_ || rest != rest_ || !known_) [[unlikely]] {
      head_ = head;
      rest_ = rest;
      known_ = true;
      day_ = DayOfCall(line.substr(0, kRead));
    }
    return day_;
  }

 private:
  static constexpr std::size_t kRead = 11;
  std::uint64_t head_ = 0;
  std::uint32_t rest_ = 0;
  bool known_ = false;
  std::optional<CallDay> day_;
};

// The month of the same date (year * 100 + month).
std::optional<store::Month> CallMonth(std::string_view line);
inline store::Month MonthOfDay(CallDay day) { return static_cast<store::Month>(day / 100); }

// The month of today's date as the host gives it (MM-DD-YYYY).
std::optional<store::Month> MonthOfDate(std::string_view mmddyyyy);

}  // namespace stats
