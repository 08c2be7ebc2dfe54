#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/status.h"
#include "stats/call_month.h"
#include "stats/conference_numbers.h"
#include "stats/scan_progress.h"
#include "stats/start_date_bound.h"
#include "store/conference_table.h"
#include "store/run_notes.h"
#include "store/start_date_file.h"
#include "store/stats_tables.h"
#include "store/user_list.h"

namespace stats {

class HistoryRecorder;

// What a statistics run counts into: the list of monitored users (which
// does not change while the log is scanned), the conference totals, the
// users' tables as the run's change keeps them, the start date with the
// room of a user's table, and the notes for the sysop.
struct CountedTables {
  const store::UserList& users;
  store::ConferenceTable& totals;
  store::StatsTables& tables;
  const store::StartDateFile& limits;
  store::RunNotes& notes;
};

// The statistics update of one scan, by numbers: a monitored call finds its
// user's table once, where the run keeps it, and each message's label is a
// number that finds its entry in the user's table, in the totals and in the
// history without a name being built or compared. The files come out as
// counting by name makes them: the same entries in the same order, the
// same limits, the same notes.
class MessageCounter {
 public:
  MessageCounter(const CountedTables& counted, HistoryRecorder* history);

  bool callOpen() const { return callOpen_; }

  // A call of the list's position `user` begins ("OPEN  "): its table is
  // loaded at its first call of the run. `callerLine` is the line it begins
  // on, for the history and the start date (empty for a call going on
  // where the scan began, of the history's month `monthGoingOn`). A call
  // dated before the start date is passed over: its messages go to the
  // history only, and its end gives nothing back. False when the user's
  // statistics cannot be had: TakeFailure says why. (A busy board begins
  // and ends a monitored call every few lines: no status is built for a
  // call that goes as it should.)
  bool BeginCall(int user, ScanProgress& progress, std::string_view callerLine, core::Number lineNumber,
                 int monthGoingOn = 0);
  // The call ends ("CLOSED"), if one is open: the table goes back to the
  // run's tables, which may write it early to stay in their budget. False
  // when that fails: TakeFailure says why.
  bool EndCall(ScanProgress& progress) {
    if (!callOpen()) return true;  // most calls
    return EndOpenCall(progress);
  }
  // What made BeginCall or EndCall fail.
  core::Status TakeFailure() { return std::move(failure_); }
  // One message under the label in `columns` (as the line holds them) on
  // the line that ends at the log's offset `lineEnd`.
  void CountMessage(std::string_view columns, std::uint64_t lineEnd);

  int openUser() const { return openUser_; }
  // What the start date passed over, said once at the end; none when nothing.
  std::optional<std::string> PassedOverNote() const { return bound_.Note(); }

 private:
  bool EndOpenCall(ScanProgress& progress);
  bool Failed(core::Status status) {
    failure_ = std::move(status);
    return false;
  }
  // The user's table when it is not kept from an earlier call (its first,
  // or after it was written early), its entries numbered.
  core::Status LoadTable(int user);
  // The open table back to the run's tables when the call added entries to it.
  core::Status CloseTable(std::size_t number);
  void CountByName(const std::string& label, std::uint64_t lineEnd);
  void CountInUserTable(int stored);
  void CountInTotals(int stored);
  // The numbers of the open table's entries, as they stand.
  std::vector<int>& EntryNumbers() { return entryNumbers_[static_cast<std::size_t>(openFile_)]; }

  CountedTables counted_;
  HistoryRecorder* history_;
  ConferenceNumbers numbers_;
  std::string label_;  // a label counted by its name
  core::Status failure_;
  StartDateBound bound_;
  bool callOpen_ = false;
  bool passingOver_ = false;                 // the open call is dated before the start date
  bool loadedAnew_ = false;                  // the open call's table was loaded for it
  store::ConferenceTable* table_ = nullptr;  // the open call's
  int openUser_ = -1;
  int openFile_ = 0;
  std::vector<std::vector<int>> entryNumbers_;  // by file number
  // By position in the list: its statistics file's number, and its id in
  // the history (UserId, asked at its first call).
  struct Monitored {
    int fileNumber;
    int historyId = ConferenceNumbers::kUnknown;
  };
  std::vector<Monitored> monitored_;
  CallDays days_;
};

}  // namespace stats
