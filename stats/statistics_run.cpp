#include "stats/statistics_run.h"

#include "core/files.h"
#include "core/locations.h"
#include "platform/host.h"
#include "stats/caller_log_scan.h"
#include "stats/incremental_run.h"
#include "stats/report_run.h"
#include "stats/run_screen.h"

namespace stats {
namespace {

constexpr const char* kUnavailable = " Unavailable.  Program aborted. [Could be LOCKED].";

// From the scan to the last report the run is the only writer of its
// statistics files (each is rewritten at the end of every call of its user,
// and read again at the user's next call and for the user report): what it
// wrote is found without looking the name up, and a table it saved is
// loaded again from memory.
class OnlyWriterOfItsFiles {
 public:
  explicit OnlyWriterOfItsFiles(store::UserStats& stats) : stats_(stats) {
    platform::TheHost().files().KeepWrittenFiles(true);
    stats_.Saved.SetKeeping(true);
  }
  ~OnlyWriterOfItsFiles() {
    stats_.Saved.SetKeeping(false);
    platform::TheHost().files().KeepWrittenFiles(false);
  }
  OnlyWriterOfItsFiles(const OnlyWriterOfItsFiles&) = delete;
  OnlyWriterOfItsFiles& operator=(const OnlyWriterOfItsFiles&) = delete;

 private:
  store::UserStats& stats_;
};

}  // namespace

core::RunOutcome RunStatistics(store::RunData& run) {
  OnlyWriterOfItsFiles onlyWriter(run.User);
  if (run.Incremental) return RunIncrementalStatistics(run);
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
