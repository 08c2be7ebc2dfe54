#include "stats/counts_before.h"

namespace stats {

report::CountsBefore KeepCountsBefore(const store::RunData& run, store::StatsTables& tables) {
  report::CountsBefore before;
  before.KeepConferences(run.globalConf);
  store::ConferenceTable table(run.loadedUser.userConf.capacity());
  for (int index = 0; index < run.users.size(); ++index) {
    if (run.users[index].name == store::kFreeName) continue;
    if (!tables.Read(run.users.StatsFileName(index), table).ok()) table.Clear();
    before.KeepUser(index + 1, table);
  }
  return before;
}

}  // namespace stats
