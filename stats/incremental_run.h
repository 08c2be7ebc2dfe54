#pragma once
#include "core/run_outcome.h"
#include "store/run_data.h"

namespace stats {

// The statistics run with /I: it counts only the part of the caller log
// that no earlier /I run in this data folder counted (PELTRANO.POS), and
// writes the statistics files, PELTRANO.CNF, PELTRANO.RPT and PELTRANO.POS
// together at its end, so that they never disagree about what was counted
// (store/journal.h). Screens, texts and reports are those of the run
// without /I; a log that is not the one counted before is counted from its
// start, with one line that says so.
core::RunOutcome RunIncrementalStatistics(store::RunData& run);

}  // namespace stats
