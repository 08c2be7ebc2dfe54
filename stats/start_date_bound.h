#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "stats/call_month.h"

namespace stats {

// The start date as the bound of what a statistics run counts: a monitored
// call counts only when its caller line is dated on or after it, since the
// report says its counts run "From" that date. Dates are read as the
// history reads them (MM-DD-YY or MM-DD-YYYY). A call whose date cannot be
// read is counted, and a start date that cannot be read bounds nothing:
// an odd line or a hand-edited PELTRANO.DAT never loses a count.
//
// It also keeps what it passed over, for the one line that tells the sysop.
class StartDateBound {
 public:
  explicit StartDateBound(std::string startDate) : startDate_(std::move(startDate)), first_(DayOfCall(startDate_)) {}

  // Whether the call that this caller line begins is counted.
  bool Counts(std::string_view callerLine) const { return CountsDay(DayOfCall(callerLine)); }
  // The same, by the day read from its caller line (DayOfCall).
  bool CountsDay(std::optional<CallDay> day) const { return !first_ || !day || *day >= *first_; }

  // A monitored call passed over, and each message it left.
  void CallPassedOver(std::string_view callerLine);
  void MessagePassedOver() { ++messages_; }

  // The line that says what was passed over; none when nothing was.
  std::optional<std::string> Note() const;

 private:
  std::string startDate_;
  std::optional<CallDay> first_;  // the first day counted
  std::int64_t calls_ = 0;
  std::int64_t messages_ = 0;
  std::string firstPassedOver_;  // the date of the first call passed over, as the log gives it
};

// The line that says the period runs backwards (today, as the host gives
// it, before the start date: a clock set back after a reset); none when it
// does not, or when either date cannot be read. The report still shows
// the period as it stands.
std::optional<std::string> BackwardsPeriodNote(const std::string& startDate, const std::string& today);

}  // namespace stats
