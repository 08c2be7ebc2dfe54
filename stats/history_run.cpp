#include "stats/history_run.h"

#include <algorithm>

#include "core/status.h"
#include "core/files.h"
#include "core/locations.h"
#include "platform/host.h"
#include "stats/call_month.h"
#include "stats/caller_log_window.h"

namespace stats {
namespace {

store::Month RunMonth(platform::Clock& clock) { return MonthOfDate(clock.Today()).value_or(0); }

}  // namespace

core::Result<FoundHistory> FindHistory(store::RunData& run, const store::FolderChange& change) {
  FoundHistory found;
  if (change.StateOf(store::HostNameOf(change.files(), store::kHistoryFileName)) ==
      store::FolderChange::State::kDeleted)
    return found;
  std::string text;
  core::FileResult read = core::ReadOwnFile(change.files(), store::kHistoryFileName, text, core::loc::kHistoryRead);
  if (core::IsMissing(read)) return found;
  if (core::IsSignalOrLink(read)) return core::Status(read);
  if (read.failed())
    return core::FatalError{read.errorNumber, core::loc::kHistoryRead,
                            std::string("PELTRANO.HST cannot be read: ") + platform::ErrorText(read.errorNumber) +
                                "; nothing was counted."};
  std::string problem;
  if (!store::ParseHistory(text, found.history, problem)) {
    run.NoteOnce("Peltrano: PELTRANO.HST cannot be used (" + problem +
                 "): it is left as it is, and this run added nothing to the history. Erase it with /E to "
                 "begin a new one.");
    found.usable = false;
    return found;
  }
  if (!found.history.keptLines().empty())
    run.NoteOnce("Peltrano: " + std::to_string(found.history.keptLines().size()) +
                 " lines of PELTRANO.HST cannot be used (the first is line " +
                 std::to_string(found.history.firstKeptLine()) +
                 "); they are kept unchanged at the end of the file and are not in the history.");
  return found;
}

RunHistory::RunHistory(store::RunData& run, FoundHistory found, const std::string& logPath, std::uint64_t scanStart,
                       std::optional<std::uint64_t> scanEnd)
    : history_(std::move(found.history)), usable_(found.usable), logPath_(logPath) {
  if (!usable_) return;
  platform::FileSystem& files = run.host().files();
  logName_ = files.AbsolutePath(logPath);
  const store::HistoryLog* noted = history_.FindLog(logName_);
  if (!noted && history_.logs().size() >= store::History::kMaxLogs) {
    // Without a note of how far it was added, the log's lines would be
    // added again by the next run: none are added.
    run.NoteOnce("Peltrano: PELTRANO.HST notes " + std::to_string(store::History::kMaxLogs) +
                 " caller logs, its limit: the messages of " + logName_ + " were not added to the history.");
    return;
  }
  store::CallerLogPosition remembered;
  if (noted) remembered = {noted->path, noted->added, 0, noted->headCheck, noted->tailCheck, std::nullopt, std::nullopt};
  CountingWindow window;
  // A run without /I counts a log it cannot measure (a pipe) as it always
  // did; only the history leaves it out.
  if (int error = PlanCountingWindow(files, logPath, noted ? &remembered : nullptr, window)) {
    run.NoteOnce("Peltrano: the caller log " + run.callerLogPath + " cannot be added to the history (" +
                 platform::ErrorText(error) + "); PELTRANO.HST is left as it was.");
    return;
  }
  std::uint64_t to = scanEnd ? std::min(window.end, *scanEnd) : window.end;
  recorder_.emplace(history_, RunMonth(run.host().clock()), window.start, to);
  scan_.recorder = &*recorder_;
  scan_.offsetBase = scanStart;
  // A run with /I that goes on with a call begun before it: the history
  // knows the call's month when it stopped where the run begins.
  if (noted && !window.newLog && window.start == scanStart) scan_.monthGoingOn = noted->callMonth;
}

void RunHistory::Finish(store::RunData& run, std::uint64_t scannedEnd, bool callGoingOn,
                        store::FolderChange& change) {
  if (!usable_ || !recorder_) return;
  std::uint64_t added = std::min(scannedEnd, recorder_->to());
  // Nothing new was seen (the history is ahead of an /I run): its note stays.
  if (added >= recorder_->from()) {
    std::uint32_t headCheck = 0;
    std::uint32_t tailCheck = 0;
    if (int error = Fingerprint(run.host().files(), logPath_, added, headCheck, tailCheck)) {
      // The log was cut short or removed while it was read: without a note
      // of how far it was added, none of it is, and the next run adds what
      // the log then holds.
      run.NoteOnce("Peltrano: the caller log " + run.callerLogPath + " changed while it was read (" +
                   platform::ErrorText(error) + "); nothing was added to the history (PELTRANO.HST).");
      return;
    }
    store::Month month = callGoingOn && added == scannedEnd ? recorder_->callMonth() : 0;
    history_.PutLog({logName_, added, headCheck, tailCheck, month});
  }
  for (const std::string& note : {recorder_->DatelessNote(), recorder_->FullNote()})
    if (!note.empty()) run.NoteOnce(note);
  written_.emplace();
  change.Write(store::HostNameOf(change.files(), store::kHistoryFileName), store::FormatHistory(history_, &*written_),
               core::loc::kCommit);
}

std::vector<store::HistoryRow> RunHistory::Rows() const {
  if (!usable_) return {};
  return written_ ? *written_ : history_.Rows();
}

}  // namespace stats
