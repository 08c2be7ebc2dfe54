#include "stats/statistics_run.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/interaction.h"
#include "core/locations.h"
#include "core/status.h"
#include "platform/dos_names.h"
#include "platform/host.h"
#include "stats/caller_line_check.h"
#include "stats/caller_log_lines.h"
#include "stats/caller_log_scan.h"
#include "stats/caller_log_window.h"
#include "stats/conference_numbers.h"
#include "stats/counting_and_history.h"
#include "stats/counts_before.h"
#include "stats/history_run.h"
#include "stats/message_counter.h"
#include "stats/pcboard_config.h"
#include "stats/report_run.h"
#include "store/conference_totals.h"
#include "store/position_file.h"
#include "store/stats_tables.h"

namespace stats {
namespace {

constexpr const char* kUnavailable = " Unavailable.  Program aborted. [Could be LOCKED].";

// The words for what stands at the caller log's name instead of a file.
const char* SpecialFileName(platform::SpecialFile special) {
  switch (special) {
    case platform::SpecialFile::kNone: return nullptr;
    case platform::SpecialFile::kDevice: return "a device";
    case platform::SpecialFile::kFifo: return "a FIFO";
    case platform::SpecialFile::kSocket: return "a socket";
  }
  return nullptr;
}

// PELTRANO.POS as the last /I run left it, or as this change leaves it (a
// reset deletes it); none when there is none. A file that cannot be read
// or understood ends the run before anything is counted. The checkpoints
// are held only of the parts that begin as the caller log opened does, when
// it could be read: only those can be compared with it.
core::Result<std::optional<store::Positions>> ReadPositions(const store::FolderChange& change,
                                                            const OpenedCallerLog& opened) {
  if (change.StateOf(store::HostNameOf(change.files(), store::kPositionFileName)) ==
      store::FolderChange::State::kDeleted)
    return std::optional<store::Positions>();
  // A line at a time: the file is never held whole.
  store::PositionsReader reader;
  if (opened.file)
    if (core::Result<std::optional<std::uint32_t>> head = HeadCheckOf(*opened.file); head.ok())
      reader = store::PositionsReader(*head);
  bool tooLong = false;
  core::Status read = core::ReadOwnFileLines(
      change.files(), store::kPositionFileName, core::loc::kPositionsRead, store::kMaxOwnLineBytes,
      [&](std::string_view line) { return reader.Line(line); }, tooLong);
  if (tooLong) reader.LineTooLong();
  if (core::IsMissing(read)) return std::optional<store::Positions>();
  if (core::TellsItsOwnCause(read)) return read;
  if (read.failed())
    return core::Failure{read.failure().errorNumber, core::loc::kPositionsRead,
                         std::string("PELTRANO.POS cannot be read: ") +
                             platform::ErrorText(read.failure().errorNumber) + "; nothing was counted.",
                         read.failure().path};
  core::Result<store::Positions> positions = reader.Finish();
  if (!positions.ok()) {
    core::Failure unusable = positions.status().failure();
    unusable.message = "PELTRANO.POS cannot be used: " + unusable.reason + "; nothing was counted.";
    return unusable;
  }
  return std::optional<store::Positions>(std::move(*positions));
}

// The failure of measuring the caller log (`callerLogName` as PCBOARD.DAT
// names it) for /I, said of the log: that of its read, or of its opening.
core::Failure UncountableLog(const std::string& callerLogName, const core::Failure& read, const std::string& logPath) {
  return {
      read.errorNumber, core::loc::kCallerLogWindow,
      "The caller log " + callerLogName + " cannot be counted with /I: " + platform::ErrorText(read.errorNumber) + ".",
      logPath};
}

// What the run counts of the caller log: all of it, or with /I the part
// that no earlier /I run counted.
struct Counting {
  std::shared_ptr<platform::OpenFile> log;  // the one file every reading of the run reads
  std::string logPath;                      // the host path
  std::string logName;                      // the same from the root, as PELTRANO.POS names it
  store::Positions positions;
  CountingWindow window;
  std::optional<std::string> notice;
  // The entry this run goes on from, for the CRC-32 of the whole counted
  // part; none when the log is counted from its start.
  std::optional<store::CallerLogPosition> continued;
};

// Which entry of PELTRANO.POS the log is, if any: the one of its path, of
// its file under another path (a bind mount, a renamed folder), or by the
// part counted (moved, or copied with the original still there). An entry
// found under another path follows the log there, but for a copy's
// original, which keeps its entry beside the copy's new one. What is worth
// saying goes to the counting's notice or the run's notes.
core::Status FindTheLogsEntry(platform::FileSystem& files, store::RunNotes& notes, const std::string& callerLogName,
                              Counting& counting, const store::CallerLogPosition*& entry) {
  std::vector<KnownPart> known;
  for (const store::CallerLogPosition& log : counting.positions.logs) known.push_back(PartOf(log));
  core::Result<Recognition> recognized = Recognize(files, *counting.log, counting.logName, known);
  if (!recognized.ok()) return UncountableLog(callerLogName, recognized.status().failure(), counting.logPath);
  const Recognition& recognition = *recognized;
  entry = recognition.way == Recognition::Way::kNone ? nullptr : &counting.positions.logs[recognition.entry];
  core::Result<CountingWindow> window =
      PlanWindow(*counting.log, known, recognition, entry ? entry->lines : 0, entry ? entry->openCaller : std::nullopt);
  if (!window.ok()) return UncountableLog(callerLogName, window.status().failure(), counting.logPath);
  counting.window = std::move(*window);
  if (!entry) return {};
  const std::string line = std::to_string(counting.window.linesBefore + 1);
  const bool goesOn = recognition.likeness != Likeness::kOther;
  switch (recognition.way) {
    case Recognition::Way::kMoved:
      if (goesOn)
        counting.notice = "Moved caller log: " + counting.logName + " is " + entry->path +
                          ", moved; counting goes on at line " + line + ".";
      break;
    case Recognition::Way::kByFile:
      if (goesOn)
        notes.NoteOnce("Peltrano: the caller log " + counting.logName + " is the file counted as " + entry->path +
                       " (the same file under another path); counting goes on at line " + line + ".");
      break;
    case Recognition::Way::kCopied:
      notes.NoteOnce("Peltrano: the caller log " + counting.logName + " begins with the part counted of " +
                     entry->path + ", which is still there: it is counted as a copy, on from line " + line +
                     ", and each keeps a count of its own.");
      break;
    default: break;
  }
  if (counting.window.cutShort)
    notes.NoteOnce("Peltrano: the caller log " + counting.logName +
                   " is shorter than the part counted of it and begins with it (cut short, or an older copy put "
                   "back): nothing of it is counted again, and counting goes on at its end, line " +
                   line + ".");
  // The entry of a moved log, or of the same file under another path,
  // takes the new path; a copy gets its own entry when the run is written.
  if (recognition.way == Recognition::Way::kMoved || recognition.way == Recognition::Way::kByFile)
    counting.positions.logs[recognition.entry].path = counting.logName;
  return {};
}

// The part to count of the caller log that start-up opened. Without /I
// the whole log is read; with /I from where the last run stopped. A log
// that could not be opened (PCBoard may hold it locked: the opening is
// tolerant) stays unavailable, and so does one whose part cannot be opened.
// What ends the run instead (the log cannot be measured for /I) is the
// status. `callerLogName`: the log as PCBOARD.DAT names it; `countOnce`:
// the run counts with /I.
core::Status OpenCallerLog(platform::FileSystem& files, store::RunNotes& notes, const std::string& callerLogName,
                           bool countOnce, OpenedCallerLog& opened, core::InputFile& callerLog, Counting& counting) {
  if (opened.unavailable) {
    // A log that is there but cannot be read cannot be measured for /I.
    if (countOnce && !opened.resolveError) return UncountableLog(callerLogName, *opened.unavailable, opened.hostPath);
    return {};
  }
  auto openPart = [&](std::uint64_t start, std::uint64_t end) {
    core::Status part = callerLog.OpenPart(*counting.log, counting.logPath, start, end, core::loc::kCallerLogOpen);
    if (part.failed()) opened.unavailable = part.failure();
    return part.ok();
  };
  counting.log = opened.file;
  // The history names the log by its host path.
  const std::string& logPath = opened.hostPath;
  counting.logPath = logPath;
  if (!countOnce) {
    constexpr std::uint64_t kToItsEnd = std::numeric_limits<std::uint64_t>::max();
    openPart(0, kToItsEnd);
    return {};
  }
  counting.logName = files.AbsolutePath(logPath);
  const store::CallerLogPosition* remembered = nullptr;
  if (core::Status found = FindTheLogsEntry(files, notes, callerLogName, counting, remembered); !found.ok())
    return found;
  if (!openPart(counting.window.start, counting.window.end)) return {};
  if (counting.window.newLog) counting.notice = "New caller log: " + counting.logName + " is counted from its start.";
  if (remembered && !counting.window.newLog && !counting.window.cutShort) counting.continued = *remembered;
  return {};
}

// With /I, PELTRANO.POS to be written by the change: how far the log is
// counted now, and the conferences in the order first met, so that the
// next report's sort leaves equal counts as one run over the whole log
// would.
core::Status WritePositions(Counting& counting, std::uint64_t counted, const ScannedLog& scanned,
                            std::vector<std::string> order, store::FolderChange& change, const LogCrc& readCrc) {
  platform::FileSystem& files = change.files();
  const store::CallerLogPosition* continued = counting.continued ? &*counting.continued : nullptr;
  core::Result<store::CallerLogPosition> position =
      PositionAfterCounting(*counting.log, counted, scanned.lines, scanned.callGoingOn, continued, &readCrc);
  if (!position.ok()) {
    core::Failure unread = position.status().failure();
    unread.path = counting.logPath;
    return unread;
  }
  position->path = counting.logName;
  counting.positions.Put(*position);
  counting.positions.conferenceOrder = std::move(order);
  std::unique_ptr<platform::OutputStream> out =
      change.StreamEarly(store::HostNameOf(files, store::kPositionFileName), core::loc::kCommit);
  // The checkpoints not held, from the file as it was read: the change
  // replaces it only when it is committed, and the run holds the folder.
  int readError = platform::err::kNone;
  auto readAgain = [&](const std::function<bool(std::string_view)>& take) {
    bool tooLong = false;
    core::Status read = core::ReadOwnFileLines(files, store::kPositionFileName, core::loc::kPositionsRead,
                                               store::kMaxOwnLineBytes, take, tooLong);
    readError = read.failed() ? read.failure().errorNumber : platform::err::kNone;
    return !read.failed() && !tooLong;
  };
  if (!store::WritePositions(counting.positions, *out, readAgain)) {
    if (readError == platform::err::kNone) readError = platform::err::kPathFileAccess;
    return core::Failure{readError, core::loc::kPositionsRead,
                         std::string("PELTRANO.POS cannot be read again to be written: ") +
                             platform::ErrorText(readError) + "; nothing was changed.",
                         store::kPositionFileName};
  }
  (void)out->Commit();
  return {};
}

// One mode per data folder: once a folder holds PELTRANO.POS, every run in
// it counts each line once, or a run without /I (an old crontab line, the
// menu started without it) would count again what the /I runs counted.
// The mode the run counts in, with /I as asked or as the folder imposes
// it, and the note for the sysop, said when the run counts.
struct CountMode {
  bool once = false;
  std::optional<std::string> note;
};
core::Result<CountMode> CountOnceWhereTheFolderDoes(const RunSettings& settings, const store::UserList& users,
                                                    Counting& counting, const store::FolderChange& change,
                                                    const OpenedCallerLog& opened) {
  core::Result<std::optional<store::Positions>> read = ReadPositions(change, opened);
  if (!read.ok()) return read.status();
  std::optional<store::Positions>& positions = *read;
  CountMode mode{settings.incremental || positions.has_value(), {}};
  std::optional<std::string>& note = mode.note;
  if (positions && !settings.incremental)
    note =
        "Peltrano: this data folder counts each caller-log line once (it holds PELTRANO.POS), so this run "
        "counted with /I too; /S starts the statistics over and ends that.";
  // The first run with /I marks the whole log counted: a name entered
  // later never gets the calls already in it.
  if (!positions && settings.incremental && users.empty())
    note =
        "Peltrano: this first run with /I found nobody monitored: the caller-log lines it counted are counted "
        "for nobody, and the lines counted from now on count only for the names in PELTRANO.LST. Enter the "
        "names (/M) before the first run with /I; /S /I starts over.";
  if (positions) counting.positions = std::move(*positions);
  return mode;
}

}  // namespace

core::Status OpenCallerLogFirst(platform::Host& host, const RunSettings& settings, OpenedCallerLog& callerLog) {
  platform::FileSystem& files = host.files();
  callerLog.file.reset();
  callerLog.unavailable.reset();
  callerLog.hostPath.clear();
  const platform::DriveFolders& drives = host.drives();
  callerLog.resolveError = platform::ResolveDosName(
      files, {settings.callerLogPath, settings.pcbDatFolder, false, &drives}, callerLog.hostPath);
  if (callerLog.resolveError) {
    callerLog.unavailable = core::Failure{
        .errorNumber = callerLog.resolveError, .location = core::loc::kCallerLogOpen, .path = settings.callerLogPath};
    return {};
  }
  // The name is opened here alone: whatever takes its place later (a
  // nightly rotation), the run reads the file it opened.
  platform::SpecialFile special = platform::SpecialFile::kNone;
  int error = files.OpenToRead(callerLog.hostPath, callerLog.file, special);
  // A device never ends (/dev/zero), and the read of a FIFO or a socket may
  // never return: each is refused, in every run, before the data folder's
  // lock, so that it holds up nothing.
  if (const char* kind = SpecialFileName(special)) {
    callerLog.file.reset();
    return core::Failure{
        platform::err::kPathFileAccess, core::loc::kCallerLogNotAFile,
        "The caller log " + settings.callerLogPath + " is " + kind + ", not a file; nothing was read or changed.",
        callerLog.hostPath, std::string(kind) + ", not a regular file"};
  }
  if (error) {
    callerLog.file.reset();
    // An open that a signal cut short ends the run; any other failure is
    // reported where the run opens the log.
    if (core::Status interrupted = core::Interruption(); !interrupted.ok()) return interrupted;
    callerLog.unavailable =
        core::Failure{.errorNumber = error, .location = core::loc::kCallerLogOpen, .path = callerLog.hostPath};
  }
  return {};
}

namespace {

// The run, which sets `linesScanned` once the scan has read the log.
core::Result<core::RunOutcome> CountAndReport(platform::Host& host, const RunSettings& settings,
                                              store::DataFolder& folder, store::RunNotes& notes,
                                              OpenedCallerLog& opened, RunProgress& progress, ScanProgressMaker& scan,
                                              const std::string& exportTitle,
                                              std::optional<core::Number>& linesScanned) {
  store::FolderTables& held = folder.tables();
  store::FolderChange& change = folder.Change();
  Counting counting;
  core::Result<CountMode> mode = CountOnceWhereTheFolderDoes(settings, held.users, counting, change, opened);
  if (!mode.ok()) return mode.status();
  const bool countOnce = mode->once;
  progress.RunBegins();
  core::InputFile callerLog;
  if (core::Status openedLog =
          OpenCallerLog(host.files(), notes, settings.callerLogPath, countOnce, opened, callerLog, counting);
      !openedLog.ok())
    return openedLog;
  if (const std::optional<core::Failure>& failure = opened.unavailable) {
    // What start-up changed (a reset, a new PELTRANO.DAT) stands, as it
    // did when each step wrote its file at once.
    if (core::Status committed = folder.Commit(); !committed.ok()) return committed;
    core::RunOutcome outcome = core::EndWithLine(core::exit_status::kFailed, settings.callerLogPath + kUnavailable);
    outcome.AddHostLine(OpenFailureLine(host.files(), settings.callerLogPath, failure->path, failure->errorNumber,
                                        settings.pcbDatFolder, host.drives()));
    return outcome;
  }
  if (mode->note) notes.NoteOnce(*mode->note);
  if (counting.notice) {
    progress.Notice(*counting.notice);
    // The notice's pause gives way to a signal.
    if (core::Status interrupted = core::Interruption(); !interrupted.ok()) return interrupted;
  }
  if (countOnce) held.conferenceTotals.OrderAs(counting.positions.conferenceOrder);

  // The history adds what it has not seen of the log: the log's path is
  // known wherever it could be opened.
  std::optional<RunHistory> history;
  if (counting.log) {
    core::Result<FoundHistory> found = FindHistory(notes, change);
    if (!found.ok()) return found.status();
    history.emplace(std::move(*found));
    if (core::Status started =
            history->Start(host, notes, {counting.log, counting.logPath, settings.callerLogPath}, counting.window.start,
                           countOnce ? std::optional<std::uint64_t>(counting.window.end) : std::nullopt);
        !started.ok())
      return started;
  }

  // The CRC-32 of the part counted is taken as the scan reads it, not by
  // reading the log again afterwards.
  LogCrc readCrc;
  if (counting.log) {
    std::vector<KnownPart> before;
    if (counting.continued) before.push_back(PartOf(*counting.continued));
    if (history && history->Continued()) before.push_back(PartOf(*history->Continued()));
    BeginLogCrc(*counting.log, counting.window.start, before, readCrc);
    if (readCrc.begun()) callerLog.TellOfBytesRead(&readCrc);
  }

  // The run's tables stay in memory while it counts, and go with it.
  store::StatsTables tables(change);
  // What the run adds is told only by the exports that show it.
  const ExportTargets& exports = settings.exports;
  std::optional<AddedByTheRun> added;
  if (exports.json || exports.csv || exports.html)
    added.emplace(held.users, held.conferenceTotals, held.startDateFile.maxUserConferences, tables);
  progress.ScanBegins();
  core::Result<ScannedLog> scanEnd = ScannedLog();
  core::Number callerLines = 0;
  {
    std::unique_ptr<ScanProgress> scanProgress = scan.MakeScanProgress();
    ConferenceNumbers labels;
    MessageCounter counter({held.users, held.conferenceTotals, tables, held.startDateFile, notes}, labels);
    CountingAndHistory sink(counter, history ? history->Recorder() : nullptr);
    scanEnd = ScanCallerLog(
        held.users,
        {callerLog, settings.altLogLayout, host.vectors(), counting.window.start, counting.window.linesBefore}, labels,
        sink, *scanProgress, counting.window.openCaller);
    if (scanEnd.ok()) counter.NotePassedOver();
    // What the scan's progress keeps to show is shown before the run goes
    // on, or ends on a failure of the scan.
    scanProgress->ScanEnded();
    callerLines = scanProgress->CallerLines();
  }
  if (!scanEnd.ok()) return scanEnd.status();
  const ScannedLog& scanned = *scanEnd;
  linesScanned = scanned.lines;
  const std::uint64_t counted = counting.window.start + callerLog.Offset();
  callerLog.Close();
  // Not a caller log at all: the part counted before (with /I) is looked
  // at only when this run's part held no caller line.
  const bool noCallerLine =
      callerLines == 0 && !(counting.window.start > 0 &&
                            HoldsCallerLine(*counting.log, counting.window.start, NameColumn(settings.altLogLayout)));
  if (noCallerLine)
    notes.NoteOnce(NoCallerLineNote(settings.callerLogPath,
                                    counting.logPath.empty() ? "" : host.files().AbsolutePath(counting.logPath)));
  std::vector<std::string> order;
  for (const store::Conference& conference : held.conferenceTotals) order.push_back(conference.label);

  core::Result<report::ReportNumbers> reported =
      WriteReports(host.clock(), held, notes, change, tables, progress, added ? &*added : nullptr);
  if (!reported.ok()) return reported.status();
  store::SaveConferenceTotals(held.conferenceTotals, change);
  report::ReportNumbers& numbers = *reported;
  tables.PutInChange();
  if (countOnce)
    if (core::Status written = WritePositions(counting, counted, scanned, std::move(order), change, readCrc);
        !written.ok())
      return written;
  if (history) {
    if (core::Status finished = history->Finish(notes, counted, scanned.callGoingOn.has_value(), change, &readCrc);
        !finished.ok())
      return finished;
    numbers.history = history->TakeRows();
  }
  if (core::Status committed = folder.Commit(); !committed.ok()) return committed;

  report::ExportContext context{exportTitle, added ? added->AddedTo(numbers) : report::RunAdditions{}};
  core::Result<core::RunOutcome> finished = FinishReports(host.files(), held, numbers, context, exports, progress);
  if (!finished.ok()) return finished.status();
  // An export to standard output that fails once the screen is put away
  // names the line too.
  if (finished->standardOutput) finished->standardOutput->logLine = scanned.lines;
  // The notice was shown on the status line; standard output has it first.
  if (counting.notice)
    finished->lines.insert(finished->lines.begin(), {*counting.notice, core::EndStream::kOutput, false});
  finished->countedNothing = noCallerLine;
  return finished;
}

}  // namespace

core::Result<core::RunOutcome> RunStatistics(platform::Host& host, const RunSettings& settings,
                                             store::DataFolder& folder, store::RunNotes& notes, OpenedCallerLog& opened,
                                             RunProgress& progress, ScanProgressMaker& scan,
                                             const std::string& exportTitle) {
  // What ends the run after the scan (a failure, or a fault of the program
  // in the reports, the commit or the exports) names the last line the scan
  // read, as what ends it in the scan names the line it came on.
  std::optional<core::Number> linesScanned;
  try {
    core::Result<core::RunOutcome> outcome =
        CountAndReport(host, settings, folder, notes, opened, progress, scan, exportTitle, linesScanned);
    if (!outcome.ok() && linesScanned) return AtLogLine(outcome.status(), *linesScanned);
    return outcome;
  } catch (...) {
    if (linesScanned) RethrowAtLogLine(*linesScanned);
    throw;
  }
}

}  // namespace stats
