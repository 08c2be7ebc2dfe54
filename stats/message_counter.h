#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/status.h"
#include "stats/caller_log_sink.h"
#include "stats/conference_numbers.h"
#include "stats/start_date_bound.h"
#include "store/conference_table.h"
#include "store/run_notes.h"
#include "store/start_date_file.h"
#include "store/stats_tables.h"
#include "store/user_list.h"

namespace stats {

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
// number that finds its entry in the user's table and in the totals
// without a name being built or compared. The files come out as counting
// by name makes them: the same entries in the same order, the same limits,
// the same notes.
class MessageCounter final : public CallerLogSink {
 public:
  // `labels` numbers the labels for the scan and the counting alike.
  MessageCounter(const CountedTables& counted, ConferenceNumbers& labels);

  // The user's table is loaded at its first call of the run. A call dated
  // before the start date is passed over: it counts nothing, and its end
  // gives nothing back. (A busy board begins and ends a monitored call
  // every few lines: no status is built for a call that goes as it
  // should.)
  bool CallBegins(const MonitoredCall& call) override;
  void Message(const MessageLeft& message) override;
  // The table goes back to the run's tables, which may write it early to
  // stay in their budget.
  bool CallEnds() override;
  core::Status TakeFailure() override { return std::move(failure_); }

  // What the start date passed over, said once at the end (to the notes);
  // nothing when nothing was.
  void NotePassedOver() const;

 private:
  bool Failed(core::Status status) {
    failure_ = std::move(status);
    return false;
  }
  // The user's table when it is not kept from an earlier call (its first,
  // or after it was written early), its entries numbered.
  core::Status LoadTable(int user);
  // The open table back to the run's tables when the call added entries to it.
  core::Status CloseTable(std::size_t number);
  void CountByName(const std::string& label);
  void CountInUserTable(int stored);
  void CountInTotals(int stored);
  // The numbers of the open table's entries, as they stand.
  std::vector<int>& EntryNumbers() { return entryNumbers_[static_cast<std::size_t>(openFile_)]; }

  CountedTables counted_;
  ConferenceNumbers& labels_;
  core::Status failure_;
  StartDateBound bound_;
  bool passingOver_ = false;                 // the open call is dated before the start date
  bool loadedAnew_ = false;                  // the open call's table was loaded for it
  store::ConferenceTable* table_ = nullptr;  // the open call's
  int openFile_ = 0;
  std::vector<std::vector<int>> entryNumbers_;  // by file number
  std::vector<int> fileNumbers_;                // by position in the list: its statistics file's number
};

}  // namespace stats
