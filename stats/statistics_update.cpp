#include "stats/statistics_update.h"

#include "stats/run_screen.h"
#include "store/folder_change.h"

namespace stats {
namespace {

// A statistics file of more entries than a user's table holds, said once.
void NoteBeyondTheTable(store::RunData& run, const std::string& fileName) {
  run.NoteBeyondLimit(fileName, run.User.UserConf.beyondCount(), run.User.UserConf.capacity(), 3);
}

}  // namespace

void ReadUserStatsForReport(store::RunData& run, const std::string& fileName) {
  ShowUserFileState("OPEN  ");
  store::ReadUserStats(run.User, fileName);
  NoteBeyondTheTable(run, fileName);
}

// In the scan the file's state is shown through its status line, which
// draws it when it will be seen.
void EndCall(store::RunData& run, ScanStatus& status) {
  if (!run.User.UserFileOpen) return;
  store::RaiseIfFailed(store::SaveUserStats(run.User));
  status.ShowFileState("CLOSED");
}

void BeginCall(store::RunData& run, const std::string& name, ScanStatus& status) {
  int index = run.Users.Find(name);
  if (index < 0) return;
  const std::string fileName = run.Users.StatsFileName(index);
  status.ShowFileState("OPEN  ");
  store::LoadUserStats(run.User, fileName);
  NoteBeyondTheTable(run, fileName);
}

void CountMessage(store::RunData& run, const std::string& label) {
  run.User.UserConf.CountMessage(label);
  run.GlobalConf.CountMessage(label);
}

}  // namespace stats
