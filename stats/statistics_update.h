#pragma once
#include <string>

#include "stats/scan_status.h"
#include "store/run_data.h"
#include "store/user_stats.h"

namespace stats {

// The events of the caller-log scan turned into counts. Called one at a
// time, in the order in which the caller log gives the events.

// A call ends: a monitored user's counts go back to the run's change, which
// writes the user's statistics file ("CLOSED"), even when the call left no
// message.
void EndCall(store::RunData& run, ScanStatus& status);

// A call begins: a monitored caller's counts are loaded ("OPEN  "); for
// anyone else nothing happens. Always preceded by EndCall.
void BeginCall(store::RunData& run, const std::string& name, ScanStatus& status);

// One message under the label, in UserConf and in GlobalConf. The tables
// are counted independently: a full table takes no new conference, and the
// message still counts in the other one.
void CountMessage(store::RunData& run, const std::string& label);

// The statistics file loaded as UserConf with "OPEN  " on the status line;
// a table still loaded is saved first.
void OpenUserStats(store::RunData& run, const std::string& fileName);
// The same for the user report, which only reads it: nothing is saved.
void ReadUserStatsForReport(store::RunData& run, const std::string& fileName);
// UserConf handed back to the run's change, to be written to its file at
// the commit, then "CLOSED" on the status line.
void CloseUserStats(store::UserStats& stats);

}  // namespace stats
