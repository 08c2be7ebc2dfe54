#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "core/text.h"
#include "store/history_file.h"

namespace stats {

// The caller-log scan's messages added to the history (PELTRANO.HST): those
// of monitored calls on the lines that the history has not yet seen, each
// under the month of its call's caller line. Offsets are of the caller log
// from its start: a message line ending in (from, to] is added, so each
// line is added once across every run, /S in between or not.
class HistoryRecorder {
 public:
  HistoryRecorder(store::History& history, store::Month runMonth, std::uint64_t from, std::uint64_t to)
      : history_(history), runMonth_(runMonth), from_(from), to_(to) {}

  // A monitored call begins on caller line number `lineNumber`, dated in
  // `month` (0: its date could not be read). `user` stays where it is
  // while the call goes on (the list's entry); `userId` is its id in the
  // history (UserId, asked once per user).
  void CallBegins(store::Month month, const std::string& user, int userId, core::Number lineNumber) {
    CallGoesOn(user, userId, month, lineNumber);
  }
  // The monitored call of `user` that was going on where the scan began,
  // of the month the history noted there (0: not known).
  void CallGoesOn(const std::string& user, int userId, store::Month month, core::Number lineNumber);
  // A message of the monitored call under `label`, on the line that ends at
  // `lineEnd`.
  void Message(const std::string& label, std::uint64_t lineEnd);
  // The same by the label's id in the history (LabelId; -1 for none).
  void Message(int labelId, const std::string& label, std::uint64_t lineEnd);
  // The history's id of a label, made once for all its messages; -1 when
  // the history is full and does not hold it.
  int LabelId(const std::string& label) { return IdFor(label); }
  int UserId(const std::string& user) { return IdFor(user); }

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
  int IdFor(const std::string& name) { return history_.full() ? history_.IdOf(name) : history_.NameId(name); }
  // The month a message of the call counts under.
  store::Month MessageMonth();

  store::History& history_;
  store::Month runMonth_;
  std::uint64_t from_;
  std::uint64_t to_;
  const std::string* user_ = nullptr;
  int userId_ = -1;
  store::Month callMonth_ = 0;
  core::Number callLine_ = 0;
  core::Number datelessMessages_ = 0;
  core::Number firstDatelessLine_ = 0;
  core::Number notTaken_ = 0;
};

}  // namespace stats
