#include "stats/incremental_run.h"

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
#include "stats/report_run.h"
#include "stats/run_screen.h"
#include "store/global_conf.h"
#include "store/journal.h"
#include "store/position_file.h"
#include "textui/status_line.h"

namespace stats {
namespace {

constexpr const char* kUnavailable = " Unavailable.  Program aborted. [Could be LOCKED].";

platform::FileSystem& Files() { return platform::TheHost().files(); }

// PELTRANO.POS as the last /I run left it; none yet is an empty one. A file
// that cannot be read or understood ends the run before anything is counted.
store::Positions ReadPositions() {
  store::Positions positions;
  auto path = core::ResolveForReading(store::kPositionFileName);
  if (!path) return positions;
  std::uint64_t size = 0;
  std::string text;
  int error = Files().SizeOf(*path, size);
  if (error == platform::err::kNone) error = Files().ReadAt(*path, 0, static_cast<std::size_t>(size), text);
  if (error != platform::err::kNone)
    core::RaiseError(error, core::loc::kPositionsRead,
                     std::string("PELTRANO.POS cannot be read: ") + platform::ErrorText(error) +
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

std::string BesideName(const std::string& target) { return target + store::kNewFileSuffix; }

}  // namespace

core::RunOutcome RunIncrementalStatistics(store::RunData& run) {
  DrawRunScreen(run);
  auto logPath = platform::ResolveDosName(Files(), {run.CallerLogPath, run.PcbDatFolder, false});
  if (!logPath) return core::EndWithLine(core::exit_status::kFailed, run.CallerLogPath + kUnavailable);
  const std::string logName = Files().AbsolutePath(*logPath);

  store::Positions positions = ReadPositions();
  CountingWindow window;
  if (int error = PlanCountingWindow(Files(), *logPath, positions.Find(logName), window))
    core::RaiseError(error, core::loc::kCallerLogWindow,
                     "The caller log " + run.CallerLogPath + " cannot be counted with /I: " +
                         platform::ErrorText(error) + ".");
  // PCBoard may hold the caller log locked: its opening is tolerant.
  core::InputFile callerLog;
  if (callerLog.OpenHostRange(*logPath, window.start, window.end, core::loc::kCallerLogOpen).failed())
    return core::EndWithLine(core::exit_status::kFailed, run.CallerLogPath + kUnavailable);
  std::optional<std::string> notice;
  if (window.newLog) {
    notice = "New caller log: " + logName + " is counted from its start.";
    ShowNotice(*notice);
  }

  // The conferences in the order first met, so that the report's sort
  // leaves equal counts as one run over the whole log would.
  run.GlobalConf.OrderAs(positions.conferenceOrder);
  run.User.writeBeside = true;
  ShowScanStatusLine();
  run.LogLineNumber = window.linesBefore;
  std::optional<std::string> callGoingOn = ScanCallerLog(run, callerLog, window.openCaller);
  const std::uint64_t counted = window.start + callerLog.Offset();
  callerLog.Close();
  std::vector<std::string> order;
  for (const store::Conference& conference : run.GlobalConf) order.push_back(conference.label);

  const std::string report = store::HostNameOf(kReportFile);
  const std::string totals = store::HostNameOf(store::kConfFile);
  const std::string positionFile = store::HostNameOf(store::kPositionFileName);
  core::RunOutcome outcome = WriteReports(run, {BesideName(report), BesideName(totals)});

  store::CallerLogPosition position;
  if (int error = PositionAfterCounting(Files(), *logPath, counted, run.LogLineNumber, callGoingOn, position))
    core::RaiseError(error, core::loc::kCallerLogWindow);
  position.path = logName;
  positions.Put(position);
  positions.conferenceOrder = std::move(order);
  core::OutputFile file;
  core::RaiseIfFailed(file.Create(BesideName(positionFile), core::loc::kIncrementalWrite));
  core::RaiseIfFailed(file.Write(store::FormatPositions(positions)));
  core::RaiseIfFailed(file.Close());

  std::vector<std::string> targets(run.User.writtenBeside.begin(), run.User.writtenBeside.end());
  targets.insert(targets.end(), {totals, report, positionFile});
  if (store::JournalFailure failure = store::CommitNewFiles(Files(), targets))
    core::RaiseError(failure.errorNumber, core::loc::kIncrementalWrite);
  if (notice) outcome.lines.insert(outcome.lines.begin(), *notice);
  return outcome;
}

}  // namespace stats
