#include "stats/statistics_update.h"

#include "core/error_trap.h"
#include "stats/run_screen.h"

namespace stats {

void OpenUserStats(store::RunData& run, const std::string& fileName) {
  store::UserStats& stats = run.User;
  if (stats.UserFileOpen) CloseUserStats(stats);
  ShowUserFileState("OPEN  ");
  store::LoadUserStats(stats, fileName);
  run.NoteBeyondLimit(fileName, stats.UserConf.beyondCount(), stats.UserConf.capacity(), 3);
}

void CloseUserStats(store::UserStats& stats) {
  core::RaiseIfFailed(store::SaveUserStats(stats));
  ShowUserFileState("CLOSED");
}

void EndCall(store::RunData& run) {
  if (run.User.UserFileOpen) CloseUserStats(run.User);
}

void BeginCall(store::RunData& run, const std::string& name) {
  int index = run.Users.Find(name);
  if (index < 0) return;
  OpenUserStats(run, run.Users.StatsFileName(index));
}

void CountMessage(store::RunData& run, const std::string& label) {
  run.User.UserConf.CountMessage(label);
  run.GlobalConf.CountMessage(label);
}

}  // namespace stats
