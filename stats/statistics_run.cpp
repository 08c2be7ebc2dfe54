#include "stats/statistics_run.h"

#include "core/error_trap.h"
#include "core/files.h"
#include "core/locations.h"
#include "core/state.h"
#include "report/report_run.h"
#include "stats/caller_log_scan.h"
#include "stats/run_screen.h"

namespace stats {
namespace {

constexpr const char* kUnavailable = " Unavailable.  Program aborted. [Could be LOCKED].";

}  // namespace

void RunStatistics() {
  core::ProgramState& s = core::State();
  DrawRunScreen();
  // PCBoard may hold the caller log locked: its opening is tolerant.
  core::InputFile callerLog;
  core::BeginTolerant();
  callerLog.Open(s.CallerLogPath, core::loc::kCallerLogOpen);
  if (core::EndTolerantFailed()) {
    core::ShowEndLine(s.CallerLogPath + kUnavailable);
    core::EndProgram(core::exit_status::kFailed);
  }
  ShowScanStatusLine();
  ScanCallerLog(callerLog);
  callerLog.Close();
  report::WriteReports();
}

}  // namespace stats
