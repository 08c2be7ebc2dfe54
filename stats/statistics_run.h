#pragma once
#include "core/run_outcome.h"
#include "store/folder_change.h"
#include "store/run_data.h"

namespace stats {

// The statistics run: the run screen, the caller-log scan, the user and
// conference reports, all of it one change of the data folder (`change`,
// which may already hold what start-up changed: a new PELTRANO.DAT, a
// reset), committed once at the end; then the exports. Returns how the
// program ends: "Done!  See PELTRANO.RPT for statistics.", or the caller
// log's "Unavailable" line.
//
// With /I it counts only the part of the caller log that no earlier /I run
// in this data folder counted (PELTRANO.POS), and writes PELTRANO.POS with
// the rest; a log that is not the one counted before is counted from its
// start, with one line that says so. Nothing else differs.
core::RunOutcome RunStatistics(store::RunData& run, store::FolderChange& change);

}  // namespace stats
