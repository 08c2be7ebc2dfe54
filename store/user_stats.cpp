#include "store/user_stats.h"

#include "core/locations.h"
#include "store/user_list.h"

namespace store {

void LoadUserStats(UserStats& stats, const std::string& fileName) {
  stats.CurrentStatsFile = fileName;
  stats.UserConf.Clear();
  stats.UserFileOpen = true;
  if (!IsStatsFileName(fileName)) return;
  if (stats.Saved.Restore(fileName, stats.UserConf)) return;
  PairFileContent content = stats.UserConf.Load(fileName, core::loc::kStatsRead);
  core::Tolerate(content.opened);
  core::Tolerate(content.read);
}

core::FileResult SaveUserStats(UserStats& stats) {
  if (IsStatsFileName(stats.CurrentStatsFile)) {
    core::FileResult result = stats.UserConf.Save(stats.CurrentStatsFile, core::loc::kStatsWrite);
    if (result.failed()) {
      stats.Saved.Forget(stats.CurrentStatsFile);
      return result;
    }
    stats.Saved.Keep(stats.CurrentStatsFile, stats.UserConf);
  }
  stats.UserFileOpen = false;
  return core::kFileOk;
}

}  // namespace store
