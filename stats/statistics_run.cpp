#include "stats/statistics_run.h"

#include "core/files.h"
#include "core/locations.h"
#include "stats/caller_log_scan.h"
#include "stats/report_run.h"
#include "stats/run_screen.h"

namespace stats {
namespace {

constexpr const char* kUnavailable = " Unavailable.  Program aborted. [Could be LOCKED].";

}  // namespace

core::RunOutcome RunStatistics(store::RunData& run) {
  DrawRunScreen(run);
  // PCBoard may hold the caller log locked: its opening is tolerant.
  core::InputFile callerLog;
  if (callerLog.Open(run.CallerLogPath, core::loc::kCallerLogOpen, run.PcbDatFolder).failed())
    return core::EndWithLine(core::exit_status::kFailed, run.CallerLogPath + kUnavailable);
  ShowScanStatusLine();
  ScanCallerLog(run, callerLog);
  callerLog.Close();
  return WriteReports(run);
}

}  // namespace stats
