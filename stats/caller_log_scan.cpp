#include "stats/caller_log_scan.h"

#include <limits>
#include <string>

#include "core/error_trap.h"
#include "core/locations.h"
#include "core/status.h"
#include "core/text.h"
#include "platform/signals.h"
#include "stats/call_month.h"
#include "stats/caller_log_lines.h"

namespace stats {
namespace {

// The scan's own state, and what one line needs.
struct ScanPlace {
  const store::UserList& users;
  CallerLogSink& sink;
  ConferenceNumbers& labels;
  ScanProgress& progress;
  core::InputFile& callerLog;
  std::uint64_t offsetBase;  // where in the log the scan began
  int nameColumn;
  core::Number lineNumber;  // the line being read, from the log's first
  int openUser = -1;        // the position in the list of the monitored call going on; -1: none
  std::string label;        // a label that has no number, upper-cased
  CallDays days;

  bool callOpen() const { return openUser >= 0; }
};

// The call going on, if any, ends. False when it cannot (the sink says why).
inline bool EndCall(ScanPlace& at) {
  if (!at.callOpen()) return true;  // most calls
  at.openUser = -1;
  if (!at.sink.CallEnds()) [[unlikely]]
    return false;
  at.progress.UserFileClosed();
  return true;
}

// The monitored call of the list's position `user` begins on `callerLine`
// (none for the call going on where the scan began). False when it cannot
// be followed (the sink says why).
bool BeginCall(ScanPlace& at, int user, std::string_view callerLine) {
  at.progress.UserFileOpened();
  const bool goesOn = callerLine.empty();
  // The call's date, read once for everyone told of it.
  const MonitoredCall call{user, at.users[user].name, callerLine, goesOn ? 0 : at.lineNumber,
                           goesOn ? std::nullopt : at.days.Of(callerLine)};
  if (!at.sink.CallBegins(call)) [[unlikely]]
    return false;
  at.openUser = user;
  return true;
}

// The lines that can change something: a monitored call's six-blank lines
// (a logoff or a message) and the lines that begin otherwise (callers,
// logoffs). Out of the line loop, which passes most lines over by their
// first bytes alone. False when a call could not be ended or begun (the
// sink says why).
[[gnu::noinline]] bool ActOnSixBlankLine(std::string_view line, ScanPlace& at) {
  const CallLineKind kind = KindOfCallLine(line);
  if (kind == CallLineKind::kLogoff) return EndCall(at);
  std::string_view columns;
  if (kind == CallLineKind::kMessage && ConferenceLabelColumns(line, columns)) {
    const int number = at.labels.OfColumns(columns, at.label);
    const std::string& text = number == ConferenceNumbers::kNone ? at.label : at.labels.Text(number);
    at.sink.Message({number, text, at.offsetBase + at.callerLog.Offset()});
  }
  return true;
}

[[gnu::noinline]] bool ActOnOtherLine(std::string_view line, ScanPlace& at) {
  if (HoldsLogoffText(line)) return EndCall(at);
  const std::size_t parenthesis = OpeningParenthesis(line, at.nameColumn);
  if (parenthesis == std::string_view::npos) return true;  // neither begins nor ends a call
  std::string_view columns = CallerNameColumns(line, at.nameColumn, parenthesis);
  at.progress.CallerLine(columns);
  if (!EndCall(at)) return false;
  // Most callers are not monitored, and most of them are told so by their
  // name's length and first letter alone.
  if (!at.users.MayHold(columns)) return true;
  const int user = at.users.FindUpperCased(columns);
  return user < 0 || BeginCall(at, user, line);
}

// False when the scan cannot go on (the sink says why). The kinds of
// line are told apart in their order (separator, logoff, six-blank,
// caller): a separator and a six-blank line by their first six bytes.
inline bool ActOnLine(std::string_view line, ScanPlace& at) {
  if (BeginsWithSixBlanks(line)) {
    // A logoff or a message, and neither changes anything while no
    // monitored call is open.
    if (!at.callOpen()) return true;
    return ActOnSixBlankLine(line, at);
  }
  if (BeginsAsSeparator(line)) return true;
  return ActOnOtherLine(line, at);
}

// The lines to the log's end. A function of its own, not folded into the
// run that calls it: in the run's long body the line loop would be
// compiled with fewer registers and without the status line's calls
// inlined.
[[gnu::noinline]] core::Status ScanLines(ScanPlace& at) {
  ScanProgress& progress = at.progress;
  core::InputFile& callerLog = at.callerLog;
  core::Number& lineNumber = at.lineNumber;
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
      failure = at.sink.TakeFailure();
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
  Reader::PassedLines passed{separator, at.callOpen() ? separator : sixBlanks};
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
              failure = at.sink.TakeFailure();
              stopped = true;
              return false;
            }
            passed.second = at.callOpen() ? separator : sixBlanks;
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
    passed.second = at.callOpen() ? separator : sixBlanks;
  }
  return {};
}

}  // namespace

core::Status AtLogLine(core::Status status, core::Number line) {
  if (status.ok() || status.givenUp() || status.failure().logLine) return status;
  core::Failure failure = status.failure();
  failure.logLine = line;
  return failure;
}

void RethrowAtLogLine(core::Number line) {
  core::ProgramFault fault = core::CurrentProgramFault();
  if (!fault.error.logLine) fault.error.logLine = line;
  throw fault;
}

core::Result<ScannedLog> ScanCallerLog(const store::UserList& users, const CallerLogToScan& log,
                                       ConferenceNumbers& labels, CallerLogSink& sink, ScanProgress& progress,
                                       const std::optional<std::string>& callGoingOn) {
  ScanPlace at{users,           sink, labels, progress, log.file, log.startOffset, NameColumn(log.altLayout),
               log.linesBefore, -1,   {},     {}};
  log.file.UseVectors(log.vectors);
  // A fault of the program (memory that cannot be had) names the line too.
  try {
    if (callGoingOn)
      if (const int user = users.Find(*callGoingOn); user >= 0 && !BeginCall(at, user, {}))
        return AtLogLine(sink.TakeFailure(), at.lineNumber);
    if (core::Status scanned = ScanLines(at); !scanned.ok()) return AtLogLine(std::move(scanned), at.lineNumber);
    ScannedLog scanned{at.lineNumber, std::nullopt};
    if (at.callOpen()) scanned.callGoingOn = users[at.openUser].name;
    if (!EndCall(at)) return AtLogLine(sink.TakeFailure(), at.lineNumber);
    return scanned;
  } catch (...) {
    RethrowAtLogLine(at.lineNumber);
  }
}

}  // namespace stats
