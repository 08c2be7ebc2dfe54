#include "stats/caller_log_scan.h"

#include <string>

#include "core/status.h"
#include "core/locations.h"
#include "core/text.h"
#include "platform/signals.h"
#include "stats/caller_log_lines.h"
#include "stats/history_update.h"
#include "stats/start_date_bound.h"
#include "stats/statistics_update.h"

namespace stats {
namespace {

// What one line needs besides the run's data: the progress, and the
// caller's name, whose room is kept from one caller line to the next.
struct HistoryPlace {
  HistoryRecorder& recorder;
  const core::InputFile& callerLog;
  std::uint64_t offsetBase;  // where in the log the scan began
};

struct ScanPlace {
  ScanProgress& progress;
  std::string& name;
  int nameColumn;
  std::string& openedBy;  // the caller whose monitored call was opened last
  const HistoryPlace* history;  // none when the run adds nothing to the history
  StartDateBound& bound;
  bool passingOver = false;  // the open monitored call is dated before the start date
  core::Status failure = {};  // what ended the scan, when a line could not be acted on
};

// The history's share of a monitored call, out of the line loop: a scan of
// millions of lines should not carry it in its registers.
[[gnu::noinline]] void HistoryMessage(const HistoryPlace& history, const std::string& label) {
  history.recorder.Message(label, history.offsetBase + history.callerLog.Offset());
}
[[gnu::noinline]] void HistoryCall(const HistoryPlace& history, std::string_view line, const std::string& name,
                                   core::Number lineNumber) {
  history.recorder.CallBegins(line, name, lineNumber);
}

// A call ended or begun: false, with the failure kept, when the user's
// statistics could not be had or given back.
bool Went(core::Status status, ScanPlace& at) {
  if (status.ok()) [[likely]]
    return true;
  at.failure = std::move(status);
  return false;
}

// The open call ends. One that was passed over goes without being given
// back: its user's statistics are as they were, and a user who had none
// gets no file for it.
bool Ended(store::RunData& run, ScanPlace& at) {
  if (at.passingOver) [[unlikely]] {
    at.passingOver = false;
    run.loadedUser.userFileOpen = false;
    at.progress.UserFileClosed();
    return true;
  }
  return Went(EndCall(run, at.progress), at);
}

// False when the scan cannot go on (`at.failure` says why).
bool ActOnLine(store::RunData& run, std::string_view line, ScanPlace& at) {
  // While no monitored call is open, a line that begins with six blanks is
  // a logoff line or a six-blank line, and neither changes anything then:
  // most lines of a large log need no further test.
  if (!run.loadedUser.userFileOpen && BeginsWithSixBlanks(line)) return true;
  switch (KindOfLine(line, at.nameColumn)) {
    case LineKind::kSeparator:
    case LineKind::kOther:
      return true;
    case LineKind::kLogoff:
      return Ended(run, at);
    case LineKind::kSixBlank: {
      if (!run.loadedUser.userFileOpen || !RecordsMessage(line)) return true;
      std::string label;
      if (!ConferenceLabel(line, label)) return true;
      if (at.passingOver) [[unlikely]]
        at.bound.MessagePassedOver();
      else
        CountMessage(run, label);
      if (at.history) [[likely]]
        HistoryMessage(*at.history, label);
      return true;
    }
    case LineKind::kCaller: {
      std::string_view columns = CallerNameColumns(line, at.nameColumn);
      at.progress.CallerLine(columns);
      if (!Ended(run, at)) return false;
      // Most callers are not monitored, and most of them are told so
      // without upper-casing their name.
      if (!run.users.MayHold(columns)) return true;
      core::UpperCaseInto(columns, at.name);
      if (!Went(BeginCall(run, at.name, at.progress), at)) return false;
      if (run.loadedUser.userFileOpen) {
        if (!at.bound.Counts(line)) [[unlikely]] {
          at.passingOver = true;
          at.bound.CallPassedOver(line);
        }
        at.openedBy = at.name;
        if (at.history) [[likely]]
          HistoryCall(*at.history, line, at.name, run.logLineNumber);
      }
      return true;
    }
  }
  return true;
}

}  // namespace

// A function of its own, not folded into the run that calls it: in the
// run's long body the line loop would be compiled with fewer registers and
// without the status line's calls inlined (some 6% more instructions on a
// log of short lines).
[[gnu::noinline]] core::Result<std::optional<std::string>> ScanCallerLog(
    store::RunData& run, core::InputFile& callerLog, ScanProgress& progress,
    const std::optional<std::string>& callGoingOn, const ScanHistory& history) {
  std::string name;
  // A call open at the end was opened by the last caller line that opened
  // one (no caller line after it opened none, or the call would be closed).
  std::string openedBy;
  std::optional<HistoryPlace> historyPlace;
  if (history.recorder) historyPlace.emplace(HistoryPlace{*history.recorder, callerLog, history.offsetBase});
  StartDateBound bound(run.startDateFile.startDate);
  ScanPlace at{progress, name, NameColumn(run.altLogLayout), openedBy, historyPlace ? &*historyPlace : nullptr,
               bound};
  if (callGoingOn) {
    if (core::Status begun = BeginCall(run, *callGoingOn, progress); !begun.ok()) return begun;
    openedBy = *callGoingOn;
    if (history.recorder && run.loadedUser.userFileOpen)
      history.recorder->CallGoesOn(*callGoingOn, history.monthGoingOn, 0);
  }
  // The progress is told of the time passing every so many lines, if at
  // all (nobody sees a headless run's screen).
  const int linesPerNotice = progress.LinesPerNotice();
  const bool noticed = linesPerNotice > 0;
  int linesToNotice = linesPerNotice;
  auto counted = [&](std::size_t lines) {
    if (noticed && (linesToNotice -= static_cast<int>(lines)) <= 0) {
      linesToNotice = linesPerNotice;
      progress.LinesNoticed();
    }
  };
  std::string_view line;
  while (!callerLog.AtEnd()) {
    // While no monitored call is open, the lines that begin with six blanks
    // change nothing (see ActOnLine): they are only counted. The line after
    // them is read as any other.
    if (!run.loadedUser.userFileOpen) {
      if (platform::PendingSignal()) [[unlikely]]
        return core::Interruption();
      if (std::size_t skipped = callerLog.SkipLinesWhoseStart(kSixBlanks.size(), BeginsWithSixBlanks)) {
        run.logLineNumber += static_cast<core::Number>(skipped);
        progress.LineCounted(run.logLineNumber);
        counted(skipped);
        if (callerLog.AtEnd()) break;
      }
    }
    ++run.logLineNumber;
    progress.LineCounted(run.logLineNumber);
    if (int error = callerLog.ReadLineInPlace(line)) [[unlikely]]
      return core::Status(callerLog.FailedRead(error, core::loc::kCallerLogRead));
    if (!ActOnLine(run, line, at)) [[unlikely]]
      return at.failure;
    counted(1);
  }
  std::optional<std::string> stillOpen;
  if (run.loadedUser.userFileOpen) stillOpen = openedBy;
  if (!Ended(run, at)) return at.failure;
  if (std::optional<std::string> passedOver = bound.Note()) run.NoteOnce(*passedOver);
  return stillOpen;
}

}  // namespace stats
