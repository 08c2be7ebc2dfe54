#pragma once
#include "core/run_outcome.h"
#include "core/status.h"
#include "report/export_context.h"
#include "report/report_numbers.h"
#include "stats/run_settings.h"

namespace stats {

// The exports asked for (--json=, --csv=, --html=, --csv-history=), in that
// order, from the numbers PELTRANO.RPT was written from and what the
// exports say beside them (the title, what the run added). Each file is written anew through
// a temporary file and a rename; a failure is returned with the export's
// own location, and the exports after it are not written. One bound for
// standard output is kept in `outcome` for the entry point, which writes it
// once the screen is put away.
core::Status WriteExports(platform::FileSystem& files, const report::ReportNumbers& numbers,
                          const report::ExportContext& context, const stats::ExportTargets& targets,
                          core::RunOutcome& outcome);

}  // namespace stats
