#include "stats/history_update.h"

#include "stats/call_month.h"

namespace stats {

void HistoryRecorder::CallBegins(std::string_view callerLine, const std::string& user, core::Number lineNumber) {
  CallGoesOn(user, CallMonth(callerLine).value_or(0), lineNumber);
}

void HistoryRecorder::CallGoesOn(const std::string& user, store::Month month, core::Number lineNumber) {
  user_ = user;
  callMonth_ = month;
  callLine_ = lineNumber;
}

void HistoryRecorder::Message(const std::string& label, std::uint64_t lineEnd) {
  if (lineEnd <= from_ || lineEnd > to_) return;
  store::Month month = callMonth_;
  if (month == 0) {
    month = runMonth_;
    if (datelessMessages_++ == 0) firstDatelessLine_ = callLine_;
  }
  if (!history_.Count(month, user_, label)) ++notTaken_;
}

std::string HistoryRecorder::DatelessNote() const {
  if (datelessMessages_ == 0) return {};
  std::string where = firstDatelessLine_ > 0 ? "the first at line " + std::to_string(firstDatelessLine_)
                                             : "the first where this run began";
  return "Peltrano: " + std::to_string(datelessMessages_) +
         " messages added to the history (PELTRANO.HST) are of calls whose caller line holds no readable date (" +
         where + " of the caller log); they count under this run's month, " + store::MonthText(runMonth_) + ".";
}

std::string HistoryRecorder::FullNote() const {
  if (notTaken_ == 0) return {};
  return "Peltrano: the history (PELTRANO.HST) holds its limit of " + std::to_string(store::History::kMaxRows) +
         " rows (a month, a user and a conference each); " + std::to_string(notTaken_) +
         " messages that needed a new row were not added to it. Keep a copy of it and erase it with /E to begin "
         "a new one.";
}

}  // namespace stats
