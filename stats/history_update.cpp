#include "stats/history_update.h"

namespace stats {

void HistoryRecorder::CallGoesOn(const std::string& user, int userId, store::Month month, core::Number lineNumber) {
  user_ = &user;
  userId_ = userId;
  callMonth_ = month;
  callLine_ = lineNumber;
}

store::Month HistoryRecorder::MessageMonth() {
  if (callMonth_ != 0) [[likely]]
    return callMonth_;
  if (datelessMessages_++ == 0) firstDatelessLine_ = callLine_;
  return runMonth_;
}

void HistoryRecorder::Message(const std::string& label, std::uint64_t lineEnd) {
  if (lineEnd <= from_ || lineEnd > to_) return;
  if (!history_.Count(MessageMonth(), *user_, label)) ++notTaken_;
}

void HistoryRecorder::Message(int labelId, const std::string& label, std::uint64_t lineEnd) {
  if (labelId < 0 || userId_ < 0) return Message(label, lineEnd);
  if (lineEnd <= from_ || lineEnd > to_) return;
  if (!history_.CountIds(MessageMonth(), userId_, labelId)) ++notTaken_;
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
