#pragma once
#include <vector>

#include "platform/file_system.h"
#include "report/report_numbers.h"
#include "store/user_list.h"
#include "store/user_stats.h"

namespace stats {

// The exports' reader of each user's conferences once the run's change is
// committed: from the user's statistics file, which then holds what the
// report was written from (the run holds the data folder to its end),
// sorted as the report sorted it. One user's table at a time.
class CommittedUserConferences : public report::UserConferencesReader {
 public:
  // `capacity`: the room of a user's table.
  CommittedUserConferences(platform::FileSystem& files, const store::UserList& users, int capacity);
  void Read(const report::UserMessages& user, std::vector<report::ConferenceMessages>& conferences) override;
  const core::Status& failure() const override { return failure_; }

 private:
  platform::FileSystem& files_;
  const store::UserList& users_;
  store::UserStats read_;
  core::Status failure_;
};

}  // namespace stats
