#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/text.h"
#include "stats/caller_log_sink.h"
#include "store/history_file.h"

namespace stats {

// The caller-log scan's messages added to the history (PELTRANO.HST): those
// of monitored calls on the lines that the history has not yet seen, each
// under the month of its call's caller line. Offsets are of the caller log
// from its start: a message line ending in (from, to] is added, so each
// line is added once across every run, /S in between or not.
class HistoryRecorder final : public CallerLogSink {
 public:
  // `monthGoingOn` is the month the history noted for the call going on
  // where the scan begins (0: not known).
  HistoryRecorder(store::History& history, store::Month runMonth, std::uint64_t from, std::uint64_t to,
                  store::Month monthGoingOn = 0)
      : history_(history), runMonth_(runMonth), from_(from), to_(to), monthGoingOn_(monthGoingOn) {}

  // The call's messages count under the month of its caller line (0: its
  // date could not be read), or for the call going on where the scan
  // began, the month the history noted there.
  bool CallBegins(const MonitoredCall& call) override;
  void Message(const MessageLeft& message) override;
  bool CallEnds() override { return true; }

  // The month of the monitored call begun last (0 when its date could not
  // be read).
  store::Month callMonth() const { return callMonth_; }
  std::uint64_t from() const { return from_; }
  std::uint64_t to() const { return to_; }

  // What the run says once at its end, or empty: messages given to the
  // run's month for want of a date, and messages the full history could
  // not take.
  std::string DatelessNote() const;
  std::string FullNote() const;

 private:
  // The history's id of a name (a user's or a label's), made once for all
  // its messages; -1 when the history is full and does not hold it.
  int IdFor(const std::string& name) { return history_.full() ? history_.IdOf(name) : history_.NameId(name); }
  // An id kept by number (a user's position, a label's number), asked of
  // the history until it has one.
  int KeptId(std::vector<int>& ids, int number, const std::string& name);
  void Count(const std::string& label, std::uint64_t lineEnd);
  // The month a message of the call counts under.
  store::Month MessageMonth();

  store::History& history_;
  store::Month runMonth_;
  std::uint64_t from_;
  std::uint64_t to_;
  store::Month monthGoingOn_;
  std::vector<int> userIds_;   // by the user's position in the list
  std::vector<int> labelIds_;  // by the label's number
  const std::string* user_ = nullptr;
  int userId_ = -1;
  store::Month callMonth_ = 0;
  core::Number callLine_ = 0;
  core::Number datelessMessages_ = 0;
  core::Number firstDatelessLine_ = 0;
  core::Number notTaken_ = 0;
};

}  // namespace stats
