#include "stats/history_run.h"

#include <algorithm>
#include <memory>

#include "core/files.h"
#include "core/locations.h"
#include "core/status.h"
#include "platform/host.h"
#include "stats/call_month.h"
#include "stats/caller_log_window.h"

namespace stats {
namespace {

store::Month RunMonth(platform::Clock& clock) { return MonthOfDate(clock.Today()).value_or(0); }

}  // namespace

core::Result<FoundHistory> FindHistory(store::RunNotes& notes, const store::FolderChange& change) {
  FoundHistory found;
  if (change.StateOf(store::HostNameOf(change.files(), store::kHistoryFileName)) ==
      store::FolderChange::State::kDeleted)
    return found;
  // A line at a time: the file is never held whole.
  store::HistoryReader reader;
  bool tooLong = false;
  core::Status read = core::ReadOwnFileLines(
      change.files(), store::kHistoryFileName, core::loc::kHistoryRead, store::kMaxOwnLineBytes,
      [&](std::string_view line) { return reader.Line(line); }, tooLong);
  if (tooLong) reader.LineTooLong();
  if (core::IsMissing(read)) return found;
  if (core::TellsItsOwnCause(read)) return read;
  if (read.failed())
    return core::Failure{read.failure().errorNumber, core::loc::kHistoryRead,
                         std::string("PELTRANO.HST cannot be read: ") +
                             platform::ErrorText(read.failure().errorNumber) + "; nothing was counted."};
  core::Result<store::History> history = reader.Finish();
  if (!history.ok()) {
    notes.NoteOnce("Peltrano: PELTRANO.HST cannot be used (" + history.status().failure().reason +
                   "): it is left as it is, and this run added nothing to the history. Erase it with /E to "
                   "begin a new one.");
    found.usable = false;
    return found;
  }
  found.history = std::move(*history);
  if (!found.history.keptLines().empty())
    notes.NoteOnce("Peltrano: " + std::to_string(found.history.keptLines().size()) +
                   " lines of PELTRANO.HST cannot be used (the first is line " +
                   std::to_string(found.history.firstKeptLine()) +
                   "); they are kept unchanged at the end of the file and are not in the history.");
  return found;
}

core::Status RunHistory::Start(platform::Host& host, store::RunNotes& notes, LogForTheHistory log,
                               std::uint64_t scanStart, std::optional<std::uint64_t> scanEnd) {
  if (!usable_) return {};
  platform::FileSystem& files = host.files();
  log_ = std::move(log);
  logName_ = files.AbsolutePath(log_.hostPath);
  std::vector<KnownPart> known;
  for (const store::HistoryLog& noted : history_.logs()) known.push_back(PartOf(noted));
  core::Result<Recognition> recognized = Recognize(files, *log_.file, logName_, known);
  if (!recognized.ok()) return LogChangedWhileRead(notes, recognized.status().failure());
  const Recognition& recognition = *recognized;
  const store::HistoryLog* noted =
      recognition.way == Recognition::Way::kNone ? nullptr : &history_.logs()[recognition.entry];
  core::Result<CountingWindow> planned = PlanWindow(*log_.file, known, recognition, 0, std::nullopt);
  if (!planned.ok()) return LogChangedWhileRead(notes, planned.status().failure());
  const CountingWindow& window = *planned;
  if (noted && recognition.likeness == Likeness::kGoesOn) continued_ = *noted;
  // A run with /I that goes on with a call begun before it: the history
  // knows the call's month when it stopped where the run begins.
  store::Month monthGoingOn = 0;
  if (noted && recognition.likeness == Likeness::kGoesOn && window.start == scanStart) monthGoingOn = noted->callMonth;
  // The note of a moved log, or of its file under another path, follows
  // it; a copy gets a note of its own when the history is written.
  const bool follows = recognition.way == Recognition::Way::kMoved || recognition.way == Recognition::Way::kByFile;
  if (follows) history_.logs()[recognition.entry].path = logName_;
  DropNotesOfLogsGone(files, noted && recognition.way != Recognition::Way::kCopied ? &logName_ : nullptr);
  if (!history_.FindLog(logName_) && history_.logs().size() >= store::History::kMaxLogs) {
    // Without a note of how far it was added, the log's lines would be
    // added again by the next run: none are added.
    notes.NoteOnce("Peltrano: PELTRANO.HST notes " + std::to_string(store::History::kMaxLogs) +
                   " caller logs, its limit: the messages of " + logName_ + " were not added to the history.");
    return {};
  }
  std::uint64_t to = scanEnd ? std::min(window.end, *scanEnd) : window.end;
  recorder_.emplace(history_, RunMonth(host.clock()), window.start, to, monthGoingOn);
  return {};
}

// The note is marked with this run's log, and dropped only by a later run
// of the same log: on a board of several nodes in one folder, every node's
// run comes in between, so a node whose log was moved has had its run, and
// taken its note on, before the note could go. A note marked by a log that
// has no note any more (gone itself) is dropped by any run.
void RunHistory::DropNotesOfLogsGone(platform::FileSystem& files, const std::string* kept) {
  std::vector<store::HistoryLog>& logs = history_.logs();
  std::vector<std::string> noted;
  noted.reserve(noted.size() + logs.size());
  for (const store::HistoryLog& log : logs) noted.push_back(log.path);
  noted.push_back(logName_);
  std::erase_if(logs, [&](store::HistoryLog& log) {
    platform::FileKind kind = platform::FileKind::kRegular;
    bool gone = !(kept && log.path == *kept) && files.Inspect(log.path, kind) == platform::err::kNone &&
                kind == platform::FileKind::kMissing;
    if (!gone) {
      log.goneSince.clear();
      return false;
    }
    if (log.goneSince == logName_ ||
        (!log.goneSince.empty() && std::find(noted.begin(), noted.end(), log.goneSince) == noted.end()))
      return true;
    if (log.goneSince.empty()) log.goneSince = logName_;
    return false;
  });
}

core::Status RunHistory::Finish(store::RunNotes& notes, std::uint64_t scannedEnd, bool callGoingOn,
                                store::FolderChange& change, const LogCrc* read) {
  if (!usable_ || !recorder_) return {};
  std::uint64_t added = std::min(scannedEnd, recorder_->to());
  // Nothing new was seen (the history is ahead of an /I run): its note stays.
  if (added >= recorder_->from()) {
    KnownPart before;
    if (continued_) before = PartOf(*continued_);
    core::Result<PartChecks> made = ChecksOfPart(*log_.file, added, continued_ ? &before : nullptr, read);
    if (!made.ok()) return LogChangedWhileRead(notes, made.status().failure());
    PartChecks& checks = *made;
    store::Month month = callGoingOn && added == scannedEnd ? recorder_->callMonth() : 0;
    history_.PutLog({logName_,
                     added,
                     checks.headCheck,
                     checks.tailCheck,
                     month,
                     checks.wholeCheck,
                     checks.file,
                     std::move(checks.checkpoints),
                     {}});
  }
  for (const std::string& note : {recorder_->DatelessNote(), recorder_->FullNote()})
    if (!note.empty()) notes.NoteOnce(note);
  // Its rows are written, then kept for the exports, and never held twice.
  written_.emplace(history_.TakeRows());
  std::unique_ptr<platform::OutputStream> out =
      change.StreamEarly(store::HostNameOf(change.files(), store::kHistoryFileName), core::loc::kCommit);
  store::WriteHistory(history_, *written_, *out);
  (void)out->Commit();
  return {};
}

core::Status RunHistory::LogChangedWhileRead(store::RunNotes& notes, const core::Failure& read) const {
  // A read that fails fails the run: PELTRANO.POS, when there is one, must
  // not go on without the history.
  if (read.errorNumber != platform::err::kInputPastEnd) return UnreadableForTheHistory(read);
  // The log was cut short in place while the run read it (a run with /I
  // then fails on its own checks): without a note of how far it was added,
  // none of it is, and the next run adds what the log then holds. (A log
  // removed or renamed away is read to its end: the run holds it open.)
  notes.NoteOnce("Peltrano: the caller log " + log_.shownAs + " changed while it was read (" +
                 platform::ErrorText(read.errorNumber) + "); nothing was added to the history (PELTRANO.HST).");
  return {};
}

core::Status RunHistory::UnreadableForTheHistory(const core::Failure& read) const {
  return core::Failure{read.errorNumber, core::loc::kCallerLogWindow,
                       "The caller log " + log_.shownAs + " cannot be read for the history (PELTRANO.HST): " +
                           platform::ErrorText(read.errorNumber) + "; nothing was changed.",
                       log_.hostPath};
}

store::HistoryRows RunHistory::TakeRows() {
  if (!usable_) return {};
  return written_ ? std::move(*written_) : history_.TakeRows();
}

}  // namespace stats
