#include "stats/history_update.h"

#include <algorithm>

#include "stats/call_month.h"
#include "stats/conference_numbers.h"

namespace stats {

int HistoryRecorder::KeptId(std::vector<int>& ids, int number, const std::string& name) {
  const auto at = static_cast<std::size_t>(number);
  if (at >= ids.size()) [[unlikely]]
    ids.resize(std::max(at + 1, ids.size() * 2), -1);
  int& id = ids[at];
  if (id < 0) id = IdFor(name);
  return id;
}

bool HistoryRecorder::CallBegins(const MonitoredCall& call) {
  user_ = &call.name;
  userId_ = KeptId(userIds_, call.user, call.name);
  callMonth_ = call.goesOn() ? monthGoingOn_ : call.day ? MonthOfDay(*call.day) : 0;
  callLine_ = call.lineNumber;
  return true;
}

store::Month HistoryRecorder::MessageMonth() {
  if (callMonth_ != 0) [[likely]]
    return callMonth_;
  if (datelessMessages_++ == 0) firstDatelessLine_ = callLine_;
  return runMonth_;
}

void HistoryRecorder::Count(const std::string& label, std::uint64_t lineEnd) {
  if (lineEnd <= from_ || lineEnd > to_) return;
  if (!history_.Count(MessageMonth(), *user_, label)) ++notTaken_;
}

void HistoryRecorder::Message(const MessageLeft& message) {
  if (message.label == ConferenceNumbers::kNone) [[unlikely]]
    return Count(message.text, message.lineEnd);
  const int labelId = KeptId(labelIds_, message.label, message.text);
  if (labelId < 0 || userId_ < 0) return Count(message.text, message.lineEnd);
  if (message.lineEnd <= from_ || message.lineEnd > to_) return;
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
