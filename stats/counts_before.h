#pragma once
#include <vector>

#include "report/report_numbers.h"
#include "report/run_additions.h"
#include "store/conference_table.h"
#include "store/stats_tables.h"
#include "store/user_list.h"

namespace stats {

// What a statistics run added, for the exports that show it, gathered as
// the report is written: set against the counts as the run's change had
// them before the run counted (a reset of the same invocation included).
// The totals before are kept (3,000 conferences at most). A user's table
// before is read only when the report comes to that user, and only when
// the run gave the user's table back: from the file on the disk, which the
// change replaces only when it is committed, or none when the change
// deletes it. So 999 users of 3,000 conferences are never all held.
class AddedByTheRun {
 public:
  // Before the run counts: the list, the conference totals as they stand,
  // the room of a user's table, and the run's tables.
  AddedByTheRun(const store::UserList& users, const store::ConferenceTable& totals, int capacity,
                store::StatsTables& tables);

  // The report's next user, at `index` in the list, with its conferences
  // as the report lists them. A file that cannot be read counts as empty
  // here: the run reports it itself, where it always did.
  void AddUser(int index, const report::UserMessages& listed);
  // Everything the run added, once every user is in.
  report::RunAdditions AddedTo(const report::ReportNumbers& numbers);

 private:
  const store::UserList& users_;
  store::StatsTables& tables_;
  report::CountsBefore totals_;
  std::vector<bool> deletedBefore_;  // by the user's index in the list
  report::RunAdditions added_;
  store::ConferenceTable before_;
};

}  // namespace stats
