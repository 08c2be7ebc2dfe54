#include "stats/statistics_update.h"

#include "store/folder_change.h"

namespace stats {
namespace {

// A statistics file of more entries than a user's table holds, said once.
void NoteBeyondTheTable(store::RunData& run, const std::string& fileName) {
  run.NoteBeyondLimit(fileName, run.loadedUser.userConf.beyondCount(), run.loadedUser.userConf.capacity(), 3);
}

}  // namespace

void ReadUserStatsForReport(store::RunData& run, const std::string& fileName) {
  store::ReadUserStats(run.host().files(), run.loadedUser, fileName);
  NoteBeyondTheTable(run, fileName);
}

void EndCall(store::RunData& run, ScanProgress& progress) {
  if (!run.loadedUser.userFileOpen) return;
  store::RaiseIfFailed(run.host().files(), store::SaveUserStats(run.loadedUser));
  progress.UserFileClosed();
}

void BeginCall(store::RunData& run, const std::string& name, ScanProgress& progress) {
  int index = run.users.Find(name);
  if (index < 0) return;
  const std::string fileName = run.users.StatsFileName(index);
  progress.UserFileOpened();
  store::LoadUserStats(run.host().files(), run.loadedUser, fileName);
  NoteBeyondTheTable(run, fileName);
}

void CountMessage(store::RunData& run, const std::string& label) {
  run.loadedUser.userConf.CountMessage(label);
  run.globalConf.CountMessage(label);
}

}  // namespace stats
