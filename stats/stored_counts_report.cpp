/*
 * Makes the report inside the folder's change, gathers the history rows when an export will show
 * them, commits, and only then writes the exports, so a failure in an earlier step returns before
 * any export is begun.
 */
#include "stats/stored_counts_report.h"

#include "stats/history_run.h"
#include "stats/report_run.h"
#include "store/stats_tables.h"

namespace stats {

core::Result<core::RunOutcome> ReportFromStoredCounts(platform::Host& host, const RunSettings& settings,
                                                      store::DataFolder& folder, store::RunNotes& notes,
                                                      RunProgress& progress, const std::string& exportTitle) {
  store::FolderChange& change = folder.Change();
  progress.RunBegins();
  // The tables as the folder holds them: nothing is counted into them.
  store::StatsTables tables(change);
  core::Result<report::ReportNumbers> reported =
      WriteReports(host.clock(), folder.tables(), notes, change, tables, progress);
  if (!reported.ok()) return reported.status();
  report::ReportNumbers& numbers = *reported;
  // Every export shows the history; it is read, never written.
  const ExportTargets& exports = settings.exports;
  if (exports.json || exports.csv || exports.html || exports.csvHistory) {
    core::Result<FoundHistory> found = FindHistory(notes, change);
    if (!found.ok()) return found.status();
    // A history that is not usable is no failure: the exports go on with the rows `numbers`
    // already has.
    if (found->usable) numbers.history = found->history.TakeRows();
  }
  // `change` and `tables` still refer to the committed change, which stays alive until
  // folder.Change() is next called.
  if (core::Status committed = folder.Commit(); !committed.ok()) return committed;
  return FinishReports(host.files(), folder.tables(), numbers, report::ExportContext{exportTitle, {}}, exports,
                       progress);
}

}  // namespace stats
