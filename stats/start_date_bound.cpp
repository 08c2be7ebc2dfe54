#include "stats/start_date_bound.h"

namespace stats {
namespace {

std::string Counted(std::int64_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

void StartDateBound::CallPassedOver(std::string_view callerLine) {
  if (calls_++ == 0) firstPassedOver_ = std::string(callerLine.substr(0, callerLine.find(' ')));
}

std::optional<std::string> StartDateBound::Note() const {
  if (calls_ == 0) return std::nullopt;
  return "Peltrano: " + Counted(calls_, "call", "calls") + " of monitored users with " +
         Counted(messages_, "message", "messages") + ", dated before the start date " + startDate_ +
         ", passed over (the first dated " + firstPassedOver_ + "); the history keeps them.";
}

std::optional<std::string> BackwardsPeriodNote(const std::string& startDate, const std::string& today) {
  std::optional<CallDay> first = DayOfCall(startDate), now = DayOfCall(today);
  if (!first || !now || *now >= *first) return std::nullopt;
  return "Peltrano: the period runs backwards: today, " + today + ", is before the start date " + startDate +
         " (was the clock set back?); the report shows it as it stands.";
}

}  // namespace stats
