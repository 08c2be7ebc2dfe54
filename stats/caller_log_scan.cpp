#include "stats/caller_log_scan.h"

#include <limits>
#include <string>

#include "core/locations.h"
#include "core/status.h"
#include "core/text.h"
#include "platform/signals.h"
#include "stats/caller_log_lines.h"
#include "stats/history_update.h"
#include "stats/message_counter.h"

namespace stats {
namespace {

// What one line needs.
struct ScanPlace {
  const store::UserList& users;
  core::Number& lineNumber;
  ScanProgress& progress;
  MessageCounter& counter;
  int nameColumn;
  const core::InputFile& callerLog;
  std::uint64_t offsetBase;  // where in the log the scan began
};

// The lines that can change something: a monitored call's six-blank lines
// (a logoff or a message) and the lines that begin otherwise (callers,
// logoffs). Out of the line loop, which passes most lines over by their
// first bytes alone. False when a call could not be ended or begun (the
// counter says why).
[[gnu::noinline]] bool ActOnSixBlankLine(std::string_view line, ScanPlace& at) {
  const CallLineKind kind = KindOfCallLine(line);
  if (kind == CallLineKind::kLogoff) return at.counter.EndCall(at.progress);
  std::string_view label;
  if (kind == CallLineKind::kMessage && ConferenceLabelColumns(line, label))
    at.counter.CountMessage(label, at.offsetBase + at.callerLog.Offset());
  return true;
}

[[gnu::noinline]] bool ActOnOtherLine(std::string_view line, ScanPlace& at) {
  if (HoldsLogoffText(line)) return at.counter.EndCall(at.progress);
  const std::size_t parenthesis = OpeningParenthesis(line, at.nameColumn);
  if (parenthesis == std::string_view::npos) return true;  // neither begins nor ends a call
  std::string_view columns = CallerNameColumns(line, at.nameColumn, parenthesis);
  at.progress.CallerLine(columns);
  if (!at.counter.EndCall(at.progress)) return false;
  // Most callers are not monitored, and most of them are told so by their
  // name's length and first letter alone.
  if (!at.users.MayHold(columns)) return true;
  return at.counter.BeginCall(at.users.FindUpperCased(columns), at.progress, line, at.lineNumber);
}

// False when the scan cannot go on (the counter says why). The kinds of
// line are told apart in their order (separator, logoff, six-blank,
// caller): a separator and a six-blank line by their first six bytes.
inline bool ActOnLine(std::string_view line, ScanPlace& at) {
  if (BeginsWithSixBlanks(line)) {
    // A logoff or a message, and neither changes anything while no
    // monitored call is open.
    if (!at.counter.callOpen()) return true;
    return ActOnSixBlankLine(line, at);
  }
  if (BeginsAsSeparator(line)) return true;
  return ActOnOtherLine(line, at);
}

}  // namespace

// A function of its own, not folded into the run that calls it: in the
// run's long body the line loop would be compiled with fewer registers and
// without the status line's calls inlined.
[[gnu::noinline]] core::Result<std::optional<std::string>> ScanCallerLog(
    const CountedTables& counted, const CallerLogToScan& log, ScanProgress& progress, core::Number& lineNumber,
    const std::optional<std::string>& callGoingOn, const ScanHistory& history) {
  core::InputFile& callerLog = log.file;
  const store::UserList& users = counted.users;
  MessageCounter counter(counted, history.recorder);
  ScanPlace at{users, lineNumber, progress, counter, NameColumn(log.altLayout), callerLog, history.offsetBase};
  callerLog.UseVectors(log.vectors);
  if (callGoingOn && !counter.BeginCall(users.Find(*callGoingOn), progress, {}, 0, history.monthGoingOn))
    return counter.TakeFailure();
  // The progress is told of the time passing every so many lines, if at
  // all (nobody sees a headless run's screen).
  // One comparison a line: the line number at which it is told next.
  const int linesPerNotice = progress.LinesPerNotice();
  constexpr core::Number kNever = std::numeric_limits<core::Number>::max();
  core::Number noticeAt = linesPerNotice > 0 ? lineNumber + linesPerNotice : kNever;
  auto lineCounted = [&] {
    if (lineNumber >= noticeAt) [[unlikely]] {
      noticeAt = lineNumber + linesPerNotice;
      progress.LinesNoticed();
    }
  };
  core::Status failure;
  // One line: false when the scan cannot go on (`failure` says why).
  auto actOn = [&](std::string_view line) {
    if (!ActOnLine(line, at)) [[unlikely]] {
      failure = counter.TakeFailure();
      return false;
    }
    lineCounted();
    return true;
  };
  // The lines that change nothing are passed over by their first six
  // bytes: a separator always, a six-blank line (a logoff or a message)
  // while no monitored call is open.
  using Reader = platform::SequentialInput;
  const std::uint64_t separator = Reader::SixBytes("******");
  const std::uint64_t sixBlanks = Reader::SixBytes(kSixBlanks);
  Reader::PassedLines passed{separator, counter.callOpen() ? separator : sixBlanks};
  std::string_view line;
  for (;;) {
    if (!progress.WantsNextLine()) {
      // Most lines are handed out where they lie in the reader's buffer, up
      // to the line at which the progress is told of the time passing.
      if (platform::PendingSignal()) [[unlikely]]
        return core::Interruption();
      const core::Number before = lineNumber;
      const std::size_t most = noticeAt == kNever ? ~std::size_t{0} : static_cast<std::size_t>(noticeAt - before);
      std::size_t actedOn = 0;
      bool stopped = false;
      bool paused = false;  // the progress wants the next line
      const std::size_t taken =
          callerLog.TakeLinesInPlace(most, passed, [&](std::string_view inPlace, std::size_t count) {
            actedOn = count;
            lineNumber = before + static_cast<core::Number>(count) - 1;
            if (platform::PendingSignal()) [[unlikely]] {
              failure = core::Interruption();
              stopped = true;
              return false;
            }
            ++lineNumber;
            progress.LineCounted(lineNumber);
            if (!ActOnLine(inPlace, at)) [[unlikely]] {
              failure = counter.TakeFailure();
              stopped = true;
              return false;
            }
            passed.second = counter.callOpen() ? separator : sixBlanks;
            paused = progress.WantsNextLine();
            return !paused;
          });
      if (stopped) return failure;
      lineNumber = before + static_cast<core::Number>(taken);
      if (taken > actedOn) progress.LineCounted(lineNumber);
      lineCounted();
      if (paused || taken == most) continue;
    }
    // The others (at the end of the buffer, too long, at the end of the
    // log, the line a listener waits for) are read one by one, the
    // ordinary way, which may read over the lines before.
    progress.LinesMoveOn();
    if (platform::PendingSignal()) [[unlikely]]
      return core::Interruption();
    if (callerLog.AtEnd()) break;
    ++lineNumber;
    progress.LineCounted(lineNumber);
    if (int error = callerLog.ReadLineInPlace(line))
      return core::Status(callerLog.FailedRead(error, core::loc::kCallerLogRead));
    if (!actOn(line)) return failure;
    passed.second = counter.callOpen() ? separator : sixBlanks;
  }
  std::optional<std::string> stillOpen;
  if (counter.callOpen()) stillOpen = users[counter.openUser()].name;
  if (!counter.EndCall(progress)) return counter.TakeFailure();
  if (std::optional<std::string> passedOver = counter.PassedOverNote()) counted.notes.NoteOnce(*passedOver);
  return stillOpen;
}

}  // namespace stats
