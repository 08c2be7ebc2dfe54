#include "stats/statistics_update.h"

#include "stats/run_screen.h"
#include "store/folder_change.h"

namespace stats {
namespace {

// A statistics file of more entries than a user's table holds, said once.
void NoteBeyondTheTable(store::RunData& run, const std::string& fileName) {
  run.NoteBeyondLimit(fileName, run.loadedUser.userConf.beyondCount(), run.loadedUser.userConf.capacity(), 3);
}

}  // namespace

void ReadUserStatsForReport(store::RunData& run, const std::string& fileName) {
  ShowUserFileState(run.host(), "OPEN  ");
  store::ReadUserStats(run.host().files(), run.loadedUser, fileName);
  NoteBeyondTheTable(run, fileName);
}

// In the scan the file's state is shown through its status line, which
// draws it when it will be seen.
void EndCall(store::RunData& run, ScanStatus& status) {
  if (!run.loadedUser.userFileOpen) return;
  store::RaiseIfFailed(run.host().files(), store::SaveUserStats(run.loadedUser));
  status.ShowFileState("CLOSED");
}

void BeginCall(store::RunData& run, const std::string& name, ScanStatus& status) {
  int index = run.users.Find(name);
  if (index < 0) return;
  const std::string fileName = run.users.StatsFileName(index);
  status.ShowFileState("OPEN  ");
  store::LoadUserStats(run.host().files(), run.loadedUser, fileName);
  NoteBeyondTheTable(run, fileName);
}

void CountMessage(store::RunData& run, const std::string& label) {
  run.loadedUser.userConf.CountMessage(label);
  run.globalConf.CountMessage(label);
}

}  // namespace stats
