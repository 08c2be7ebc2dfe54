#pragma once
#include <string>

#include "core/run_outcome.h"
#include "core/status.h"
#include "platform/host.h"
#include "stats/run_progress.h"
#include "stats/run_settings.h"
#include "store/data_folder.h"
#include "store/run_notes.h"

namespace stats {

// --report-only: PELTRANO.RPT and the exports asked for, from the counts as
// the data folder holds them (loaded at start-up), counting nothing. No
// caller log is read; no statistics file, PELTRANO.CNF, PELTRANO.POS or
// PELTRANO.HST is written, so a report made twice is the same report. The
// report is the one file of the held folder's change (which holds nothing
// else), committed as every change is; the exports follow, headed by `exportTitle` (UTF-8)
// and adding nothing to any count, and the run is done with "Done!  See
// PELTRANO.RPT for statistics.".
core::Result<core::RunOutcome> ReportFromStoredCounts(platform::Host& host, const RunSettings& settings,
                                                      store::DataFolder& folder, store::RunNotes& notes,
                                                      RunProgress& progress, const std::string& exportTitle);

}  // namespace stats
