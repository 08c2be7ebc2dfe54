/*
 * Turns caller-log events into counts through one shared slot, run.loadedUser. BeginCall fills it
 * for a monitored name, CountMessage adds to it and to the run's conference totals, and
 * EndMonitoredCall hands it over to be saved. That must happen before the next BeginCall loads
 * into the same slot.
 */
#include "stats/statistics_update.h"

#include "store/folder_change.h"

namespace stats {
namespace {

// A statistics file of more entries than a user's table holds, said once.
void NoteBeyondTheTable(store::RunNotes& notes, const store::UserStats& stats, const std::string& fileName) {
  notes.NoteBeyondLimit(fileName, stats.counts.beyondCount(), stats.counts.capacity(), 3);
}

}  // namespace

core::Status ReadUserStatsForReport(platform::FileSystem& files, store::UserStats& stats, store::RunNotes& notes,
                                    const std::string& fileName) {
  if (core::Status read = store::ReadUserStats(files, stats, fileName); !read.ok()) return read;
  NoteBeyondTheTable(notes, stats, fileName);
  return {};
}

core::Status EndMonitoredCall(store::RunData& run, ScanProgress& progress) {
  if (core::Status saved = store::StatusOf(run.host().files(), store::SaveUserStats(run.loadedUser)); !saved.ok())
    return saved;
  // Reached only when the save succeeded; a failed one returns before the closing is told.
  progress.UserFileClosed();
  return {};
}

core::Status BeginCall(store::RunData& run, const std::string& name, ScanProgress& progress) {
  int index = run.users.Find(name);
  // A name not found leaves run.loadedUser untouched and tells the progress nothing.
  if (index < 0) return {};
  const std::string fileName = run.users.StatsFileName(index);
  progress.UserFileOpened();
  if (core::Status loaded = store::LoadUserStats(run.host().files(), run.loadedUser, fileName); !loaded.ok())
    return loaded;
  NoteBeyondTheTable(run.notes, run.loadedUser, fileName);
  return {};
}

void CountMessage(store::RunData& run, const std::string& label) {
  run.loadedUser.counts.CountMessage(label);
  run.conferenceTotals.CountMessage(label);
}

}  // namespace stats
