#include "stats/counts_before.h"

#include "store/user_stats.h"

namespace stats {

report::CountsBefore KeepCountsBefore(const store::RunData& run, store::StatsTables& tables) {
  report::CountsBefore before;
  before.KeepConferences(run.globalConf);
  // Read as the report reads them, from the run's tables.
  store::UserStats stats{store::ConferenceTable(run.loadedUser.userConf.capacity()), {}, false, &tables};
  for (int index = 0; index < run.users.size(); ++index) {
    if (run.users[index].name == store::kFreeName) continue;
    if (!store::ReadUserStats(run.host().files(), stats, run.users.StatsFileName(index)).ok()) stats.userConf.Clear();
    before.KeepUser(index + 1, stats.userConf);
  }
  return before;
}

}  // namespace stats
