#include "stats/committed_user_conferences.h"

namespace stats {

CommittedUserConferences::CommittedUserConferences(platform::FileSystem& files, const store::UserList& users,
                                                   int capacity)
    : files_(files), users_(users), read_{store::ConferenceTable(capacity), {}, false} {}

void CommittedUserConferences::Read(const report::UserMessages& user,
                                    std::vector<report::ConferenceMessages>& conferences) {
  conferences.clear();
  if (!failure_.ok()) return;
  failure_ = store::ReadUserStats(files_, read_, users_.StatsFileName(user.position - 1));
  if (!failure_.ok()) return;
  read_.counts.SortByCount();
  conferences.reserve(static_cast<std::size_t>(read_.counts.size()));
  for (const store::Conference& entry : read_.counts) conferences.push_back({entry.label, entry.count});
  read_.counts.Clear();
}

}  // namespace stats
