#pragma once
#include "core/run_outcome.h"
#include "store/run_data.h"

namespace stats {

// The reports that end a statistics run, after the caller log is closed:
// PELTRANO.RPT with the user report (each user's counts read from the
// statistics file and sorted in memory only) and the conference report
// (GlobalConf sorted), then PELTRANO.CNF in that sorted order. Returns
// "Done!  See PELTRANO.RPT for statistics.".
core::RunOutcome WriteReports(store::RunData& run);

}  // namespace stats
