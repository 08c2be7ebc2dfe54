#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/status.h"
#include "platform/host.h"
#include "stats/history_update.h"
#include "stats/log_crc.h"
#include "store/folder_change.h"
#include "store/history_file.h"
#include "store/run_notes.h"

namespace stats {

// The history's part of one statistics run, with or without /I: PELTRANO.HST
// as this change leaves it (/E deletes it), the part of the caller log it
// has not yet seen, and at the end the file with the run's messages added,
// written by the run's change.
// PELTRANO.HST as the run found it on the disk; empty when this change
// erases it (/E) or there is none yet. One that is not a history file is
// not used, and stays as it is.
struct FoundHistory {
  store::History history;
  bool usable = true;
};

// Reads PELTRANO.HST for the run, with a note for the sysop on what of it
// cannot be used. A file that cannot be read is the failure that ends the
// run before anything is counted, as PELTRANO.POS's is.
core::Result<FoundHistory> FindHistory(store::RunNotes& notes, const store::FolderChange& change);

// The caller log as the run opened it: the one file every reading of the
// run reads, its host path, and its name as PCBOARD.DAT gives it (for
// messages).
struct LogForTheHistory {
  std::shared_ptr<platform::OpenFile> file;
  std::string hostPath;
  std::string shownAs;
};

class RunHistory {
 public:
  explicit RunHistory(FoundHistory found) : history_(std::move(found.history)), usable_(found.usable) {}
  RunHistory(const RunHistory&) = delete;
  RunHistory& operator=(const RunHistory&) = delete;

  // `log` is the caller log as the run opened it; the scan reads it from `scanStart` up to `scanEnd` (the /I window)
  // or, without one, to its end. The history reads the same file, so it gets the lines the run counts whatever happens
  // to the log's name meanwhile. Finds the history's note of the log as PELTRANO.POS finds its entry (by its path, its
  // file, or the part added), and drops the notes of logs that have been gone since this log's last run. A read of the
  // log that fails ends the run (the status), as any read of it does. `host` gives the files and the run's month; what
  // is worth saying goes to `notes`.
  core::Status Start(platform::Host& host, store::RunNotes& notes, LogForTheHistory log, std::uint64_t scanStart,
                     std::optional<std::uint64_t> scanEnd);

  // What takes the scan's events for the history; none when this run adds
  // nothing to it.
  HistoryRecorder* Recorder() { return recorder_ ? &*recorder_ : nullptr; }
  // The history's note of the log that it goes on from, if any.
  const store::HistoryLog* Continued() const { return continued_ ? &*continued_ : nullptr; }
  // The scan read the log up to `scannedEnd`, a monitored call going on
  // there or not: the messages and the note of how far the log is added go
  // to the change, and what is worth saying to the run's notes. A read of
  // the log that fails ends the run. `read` is the CRC-32 of what the scan
  // read, if it was taken.
  core::Status Finish(store::RunNotes& notes, std::uint64_t scannedEnd, bool callGoingOn, store::FolderChange& change,
                      const LogCrc* read = nullptr);

  // Every month, user and conference, sorted, for the exports.
  // Taken out of the run's history: for the last use of it.
  store::HistoryRows TakeRows();

 private:
  // Marks the notes of logs whose path is gone, and drops those that were
  // so already when this log's run last wrote the history: no log was
  // found to take them on in between. `kept` is the note of this run's
  // log, if any.
  void DropNotesOfLogsGone(platform::FileSystem& files, const std::string* kept);
  // A failed read of the log for the history: the failure that ends the
  // run, or for a log cut short while the run read it, a note (and nothing
  // added).
  core::Status LogChangedWhileRead(store::RunNotes& notes, const core::Failure& read) const;
  core::Status UnreadableForTheHistory(const core::Failure& read) const;

  store::History history_;
  bool usable_ = true;
  std::string logName_;  // from the root, as PELTRANO.HST names it
  LogForTheHistory log_;
  std::optional<store::HistoryLog> continued_;  // the note the history goes on from
  std::optional<HistoryRecorder> recorder_;
  std::optional<store::HistoryRows> written_;  // the rows Finish wrote
};

}  // namespace stats
