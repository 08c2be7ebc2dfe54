#pragma once
#include "core/run_outcome.h"
#include "report/report_numbers.h"
#include "store/run_data.h"

namespace stats {

// The exports asked for (--json=, --csv=, --html=), in that order, from the
// numbers PELTRANO.RPT was written from. Each file is written anew through
// a temporary file and a rename; a failure is raised with the export's own
// location, so the exports after it are not written. One bound for
// standard output is kept in `outcome` for the entry point, which writes it
// once the screen is put away.
void WriteExports(platform::FileSystem& files, const report::ReportNumbers& numbers,
                  const store::ExportTargets& targets, core::RunOutcome& outcome);

}  // namespace stats
