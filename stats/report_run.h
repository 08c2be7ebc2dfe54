#pragma once
#include "core/run_outcome.h"
#include "core/status.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "report/export_context.h"
#include "report/report_numbers.h"
#include "stats/counts_before.h"
#include "stats/run_progress.h"
#include "stats/run_settings.h"
#include "store/conference_totals.h"
#include "store/folder_change.h"
#include "store/folder_tables.h"
#include "store/run_notes.h"
#include "store/stats_tables.h"

namespace stats {

inline constexpr const char* kReportFile = "PELTRANO.RPT";

// The reports that end a statistics run, after the caller log is closed:
// PELTRANO.RPT with the user report (each user's counts as the run leaves
// them, sorted in memory only) and the conference report (the totals
// sorted, for the run to save in that order), to be written by the run's
// change. Returns the numbers the report was written from, for
// the exports, which are written once the change is committed. The
// progress is told of each report and each user. Each user's table is
// read from `tables`, the change's statistics tables, as the run leaves
// it. A statistics file that cannot be read is the failure.
// Each user's conferences are not kept in the numbers: the exports read
// them again from the committed files. `added`, when given, is told of
// each user as the report lists it. `folder` holds the list, the totals
// and the start date; what is worth saying goes to `notes`; `clock` gives
// the report its date and time.
core::Result<report::ReportNumbers> WriteReports(platform::Clock& clock, store::FolderTables& folder,
                                                 store::RunNotes& notes, store::FolderChange& change,
                                                 store::StatsTables& tables, RunProgress& progress,
                                                 AddedByTheRun* added = nullptr);

// After the commit: the exports from the committed numbers, then the run
// is done with "Done!  See PELTRANO.RPT for statistics.", told to the
// progress and returned as the line that ends the program.
core::Result<core::RunOutcome> FinishReports(platform::FileSystem& files, const store::FolderTables& folder,
                                             report::ReportNumbers& numbers, const report::ExportContext& context,
                                             const stats::ExportTargets& exports, RunProgress& progress);

}  // namespace stats
