#pragma once
#include "core/run_outcome.h"
#include "store/run_data.h"

namespace stats {

// The statistics run: the run screen, the caller-log scan, then the user
// and conference reports. Returns how the program ends: "Done!  See
// PELTRANO.RPT for statistics.", or the caller log's "Unavailable" line.
core::RunOutcome RunStatistics(store::RunData& run);

}  // namespace stats
