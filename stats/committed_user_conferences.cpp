#include "stats/committed_user_conferences.h"

#include "platform/host.h"

namespace stats {

CommittedUserConferences::CommittedUserConferences(const store::RunData& run)
    : run_(run), read_{store::ConferenceTable(run.loadedUser.counts.capacity()), {}, false, nullptr} {}

void CommittedUserConferences::Read(const report::UserMessages& user,
                                    std::vector<report::ConferenceMessages>& conferences) {
  conferences.clear();
  if (!failure_.ok()) return;
  failure_ = store::ReadUserStats(run_.host().files(), read_, run_.users.StatsFileName(user.position - 1));
  if (!failure_.ok()) return;
  read_.counts.SortByCount();
  conferences.reserve(static_cast<std::size_t>(read_.counts.size()));
  for (const store::Conference& entry : read_.counts) conferences.push_back({entry.label, entry.count});
  read_.counts.Clear();
}

}  // namespace stats
