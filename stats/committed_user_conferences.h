#pragma once
#include <vector>

#include "report/report_numbers.h"
#include "store/run_data.h"
#include "store/user_stats.h"

namespace stats {

// The exports' reader of each user's conferences once the run's change is
// committed: from the user's statistics file, which then holds what the
// report was written from (the run holds the data folder to its end),
// sorted as the report sorted it. One user's table at a time.
class CommittedUserConferences : public report::UserConferencesReader {
 public:
  explicit CommittedUserConferences(const store::RunData& run);
  void Read(const report::UserMessages& user, std::vector<report::ConferenceMessages>& conferences) override;
  const core::Status& failure() const override { return failure_; }

 private:
  const store::RunData& run_;
  store::UserStats read_;
  core::Status failure_;
};

}  // namespace stats
