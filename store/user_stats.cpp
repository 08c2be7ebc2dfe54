#include "store/user_stats.h"

#include "core/locations.h"
#include "store/stats_tables.h"
#include "store/user_list.h"

namespace store {

void LoadUserStats(UserStats& stats, const std::string& fileName) {
  stats.CurrentStatsFile = fileName;
  stats.UserConf.Clear();
  stats.UserFileOpen = true;
  if (!IsStatsFileName(fileName)) return;
  if (stats.tables)
    stats.tables->Take(fileName, stats.UserConf);
  else
    stats.UserConf.Load(fileName, core::loc::kStatsRead, core::loc::kStatsOpen);
}

void ReadUserStats(UserStats& stats, const std::string& fileName) {
  stats.CurrentStatsFile = fileName;
  stats.UserConf.Clear();
  stats.UserFileOpen = false;
  if (!IsStatsFileName(fileName)) return;
  if (stats.tables)
    stats.tables->Read(fileName, stats.UserConf);
  else
    stats.UserConf.Load(fileName, core::loc::kStatsRead, core::loc::kStatsOpen);
}

JournalFailure SaveUserStats(UserStats& stats) {
  stats.UserFileOpen = false;
  if (!IsStatsFileName(stats.CurrentStatsFile) || !stats.tables) return {};
  ConferenceTable emptied(stats.UserConf.capacity());
  std::swap(emptied, stats.UserConf);
  return stats.tables->Give(stats.CurrentStatsFile, std::move(emptied));
}

}  // namespace store
