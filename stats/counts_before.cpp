#include "stats/counts_before.h"

namespace stats {

using State = store::FolderChange::State;

AddedByTheRun::AddedByTheRun(const store::UserList& users, const store::ConferenceTable& totals, int capacity,
                             store::StatsTables& tables)
    : users_(users), tables_(tables), before_(capacity) {
  totals_.KeepConferences(totals);
  for (int index = 0; index < users.size(); ++index) {
    const std::string fileName = users.StatsFileName(index);
    deletedBefore_.push_back(store::IsStatsFileName(fileName) && tables.StateOf(fileName) == State::kDeleted);
  }
}

void AddedByTheRun::AddUser(int index, const report::UserMessages& listed) {
  const std::string fileName = users_.StatsFileName(index);
  // A table the run did not give back is as it was: nothing added.
  const bool givenBack = store::IsStatsFileName(fileName) &&
                         (tables_.Keeps(fileName) || tables_.StateOf(fileName) == State::kWrittenEarly);
  if (!givenBack) {
    added_.users.emplace_back();
    return;
  }
  before_.Clear();
  if (!deletedBefore_[static_cast<std::size_t>(index)] && !tables_.ReadOnTheDisk(fileName, before_).ok())
    before_.Clear();
  report::CountsBefore::AddUser(listed.conferences, before_, added_);
}

report::RunAdditions AddedByTheRun::AddedTo(const report::ReportNumbers& numbers) {
  totals_.AddConferences(numbers.conferences, added_);
  return std::move(added_);
}

}  // namespace stats
