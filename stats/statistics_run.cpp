#include "stats/statistics_run.h"

#include <optional>
#include <string>
#include <vector>

#include "core/error_trap.h"
#include "core/files.h"
#include "core/interaction.h"
#include "core/locations.h"
#include "platform/dos_names.h"
#include "platform/host.h"
#include "stats/caller_log_scan.h"
#include "stats/caller_log_window.h"
#include "stats/history_run.h"
#include "stats/report_run.h"
#include "stats/run_screen.h"
#include "store/position_file.h"
#include "store/stats_tables.h"
#include "store/user_stats.h"
#include "textui/status_line.h"

namespace stats {
namespace {

constexpr const char* kUnavailable = " Unavailable.  Program aborted. [Could be LOCKED].";

platform::FileSystem& Files() { return platform::TheHost().files(); }

// PELTRANO.POS as the last /I run left it, or as this change leaves it (a
// reset deletes it); none yet is an empty one. A file that cannot be read
// or understood ends the run before anything is counted.
store::Positions ReadPositions(const store::FolderChange& change) {
  store::Positions positions;
  if (change.StateOf(store::HostNameOf(store::kPositionFileName)) == store::FolderChange::State::kDeleted)
    return positions;
  std::string text;
  core::FileResult read = core::ReadOwnFile(store::kPositionFileName, text, core::loc::kPositionsRead);
  if (core::IsMissing(read)) return positions;
  if (read.failed())
    core::RaiseError(read.errorNumber, core::loc::kPositionsRead,
                     std::string("PELTRANO.POS cannot be read: ") + platform::ErrorText(read.errorNumber) +
                         "; nothing was counted.");
  std::string problem;
  if (!store::ParsePositions(text, positions, problem))
    core::RaiseError(platform::err::kPathFileAccess, core::loc::kPositionsRead,
                     "PELTRANO.POS cannot be used: " + problem + "; nothing was counted.");
  return positions;
}

// One line on the status line, left there a moment for someone reading it.
void ShowNotice(const std::string& notice) {
  textui::ClearStatusLine();
  platform::TheHost().console().Locate(textui::kStatusRow, 2);
  platform::TheHost().console().Write(notice.substr(0, 78));
  platform::TheHost().display().Changed();
  core::PauseSeconds(2);
}

// What the run counts of the caller log: all of it, or with /I the part
// that no earlier /I run counted.
struct Counting {
  std::string logPath;  // the host path
  std::string logName;  // the same from the root, as PELTRANO.POS names it
  store::Positions positions;
  CountingWindow window;
  std::optional<std::string> notice;
};

// Opens the caller log at the part to count; false when it cannot be
// opened (PCBoard may hold it locked: the opening is tolerant).
bool OpenCallerLog(const store::RunData& run, const store::FolderChange& change, core::InputFile& callerLog,
                   Counting& counting) {
  auto logPath = platform::ResolveDosName(Files(), {run.CallerLogPath, run.PcbDatFolder, false});
  if (logPath) counting.logPath = *logPath;
  if (!run.Incremental)
    return !callerLog.Open(run.CallerLogPath, core::loc::kCallerLogOpen, run.PcbDatFolder).failed();
  if (!logPath) return false;
  counting.logName = Files().AbsolutePath(*logPath);
  counting.positions = ReadPositions(change);
  if (int error =
          PlanCountingWindow(Files(), *logPath, counting.positions.Find(counting.logName), counting.window))
    core::RaiseError(error, core::loc::kCallerLogWindow,
                     "The caller log " + run.CallerLogPath + " cannot be counted with /I: " +
                         platform::ErrorText(error) + ".");
  if (callerLog.OpenHostRange(*logPath, counting.window.start, counting.window.end, core::loc::kCallerLogOpen)
          .failed())
    return false;
  if (counting.window.newLog) counting.notice = "New caller log: " + counting.logName + " is counted from its start.";
  return true;
}

// With /I, PELTRANO.POS to be written by the change: how far the log is
// counted now, and the conferences in the order first met, so that the
// next report's sort leaves equal counts as one run over the whole log
// would.
void WritePositions(store::RunData& run, Counting& counting, std::uint64_t counted,
                    const std::optional<std::string>& callGoingOn, std::vector<std::string> order,
                    store::FolderChange& change) {
  store::CallerLogPosition position;
  if (int error = PositionAfterCounting(Files(), counting.logPath, counted, run.LogLineNumber, callGoingOn, position))
    core::RaiseError(error, core::loc::kCallerLogWindow);
  position.path = counting.logName;
  counting.positions.Put(position);
  counting.positions.conferenceOrder = std::move(order);
  change.Write(store::HostNameOf(store::kPositionFileName), store::FormatPositions(counting.positions),
               core::loc::kCommit);
}

// The run's tables stay in memory while it counts, and go with it.
class TablesOfTheRun {
 public:
  TablesOfTheRun(store::UserStats& stats, store::FolderChange& change) : stats_(stats), tables_(change) {
    stats_.tables = &tables_;
  }
  ~TablesOfTheRun() { stats_.tables = nullptr; }
  TablesOfTheRun(const TablesOfTheRun&) = delete;
  TablesOfTheRun& operator=(const TablesOfTheRun&) = delete;
  store::StatsTables& tables() { return tables_; }

 private:
  store::UserStats& stats_;
  store::StatsTables tables_;
};

}  // namespace

core::RunOutcome RunStatistics(store::RunData& run, store::FolderChange& change) {
  DrawRunScreen(run);
  core::InputFile callerLog;
  Counting counting;
  if (!OpenCallerLog(run, change, callerLog, counting)) {
    // What start-up changed (a reset, a new PELTRANO.DAT) stands, as it
    // did when each step wrote its file at once.
    store::CommitChange(change);
    return core::EndWithLine(core::exit_status::kFailed, run.CallerLogPath + kUnavailable);
  }
  if (counting.notice) ShowNotice(*counting.notice);
  if (run.Incremental) run.GlobalConf.OrderAs(counting.positions.conferenceOrder);

  // The history adds what it has not seen of the log: the log's path is
  // known wherever it could be opened.
  std::optional<RunHistory> history;
  if (!counting.logPath.empty())
    history.emplace(run, change, counting.logPath, counting.window.start,
                    run.Incremental ? std::optional<std::uint64_t>(counting.window.end) : std::nullopt);

  TablesOfTheRun tables(run.User, change);
  ShowScanStatusLine();
  run.LogLineNumber = counting.window.linesBefore;
  std::optional<std::string> callGoingOn =
      ScanCallerLog(run, callerLog, counting.window.openCaller, history ? history->ForScan() : ScanHistory{});
  const std::uint64_t counted = counting.window.start + callerLog.Offset();
  callerLog.Close();
  std::vector<std::string> order;
  for (const store::Conference& conference : run.GlobalConf) order.push_back(conference.label);

  report::ReportNumbers numbers = WriteReports(run, change);
  tables.tables().PutInChange();
  if (run.Incremental) WritePositions(run, counting, counted, callGoingOn, std::move(order), change);
  if (history) {
    history->Finish(run, counted, callGoingOn.has_value(), change);
    numbers.history = history->Rows();
  }
  store::CommitChange(change);

  core::RunOutcome outcome = FinishReports(numbers, run.Exports);
  if (counting.notice) outcome.lines.insert(outcome.lines.begin(), *counting.notice);
  return outcome;
}

}  // namespace stats
