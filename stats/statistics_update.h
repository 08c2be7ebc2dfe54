#pragma once
#include <string>

#include "core/status.h"
#include "stats/scan_progress.h"
#include "store/run_data.h"
#include "store/user_stats.h"

namespace stats {

// The events of the caller-log scan turned into counts. Called one at a
// time, in the order in which the caller log gives the events. A
// statistics file that cannot be read or given back is the failure.

// A call ends: a monitored user's counts go back to the run's change, which
// writes the user's statistics file ("CLOSED"), even when the call left no
// message.
core::Status EndMonitoredCall(store::RunData& run, ScanProgress& progress);
inline core::Status EndCall(store::RunData& run, ScanProgress& progress) {
  if (!run.loadedUser.toSaveBack) return {};  // most calls
  return EndMonitoredCall(run, progress);
}

// A call begins: a monitored caller's counts are loaded ("OPEN  "); for
// anyone else nothing happens. Always preceded by EndCall.
core::Status BeginCall(store::RunData& run, const std::string& name, ScanProgress& progress);

// One message under the label, in the user's table and in the totals. The
// tables are counted independently: a full table takes no new conference,
// and the message still counts in the other one.
void CountMessage(store::RunData& run, const std::string& label);

// The statistics file read as the loaded user's table for the user report:
// nothing is saved. (The report shows "OPEN  " on the status line before
// it.)
core::Status ReadUserStatsForReport(platform::FileSystem& files, store::UserStats& stats, store::RunNotes& notes,
                                    const std::string& fileName);

}  // namespace stats
