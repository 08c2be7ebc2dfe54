#include "stats/start_date_reset.h"

#include <string>

#include "core/locations.h"
#include "core/status.h"
#include "platform/host.h"
#include "store/conference_totals.h"
#include "store/position_file.h"
#include "store/start_date_file.h"

namespace stats {

core::Status ResetStartDate(store::FolderTables& tables, store::FolderChange& change, const std::string& startDate,
                            ResetProgress& progress, const CommitNow& commitNow) {
  tables.startDateFile.startDate = startDate;

  progress.DateFileWriting();
  // The limits are written as used: a 0 read from the file is written as
  // its default.
  store::WriteStartDateFile(tables.startDateFile, change, core::loc::kDatRewrite);

  progress.StatisticsDeleting();
  // A user who never called has no statistics file, a first run no
  // PELTRANO.CNF: deleting what is not there is no failure.
  for (int index = 0; index < tables.users.size(); ++index)
    change.Delete(store::HostNameOf(change.files(), tables.users.StatsFileName(index)), core::loc::kResetDelete);
  change.Delete(store::HostNameOf(change.files(), store::kConfFile), core::loc::kResetDelete);
  // What the runs with /I counted goes with the counts: the next one counts
  // every caller log from its start, as a run without /I does.
  change.Delete(store::HostNameOf(change.files(), store::kPositionFileName), core::loc::kResetDelete);
  if (commitNow)
    if (core::Status committed = commitNow(); !committed.ok()) return committed;
  tables.conferenceTotals.Clear();
  progress.ResetDone();
  return {};
}

}  // namespace stats
