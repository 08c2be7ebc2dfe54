#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/host.h"
#include "store/folder_change.h"
#include "store/folder_tables.h"
#include "store/run_notes.h"
#include "store/stats_tables.h"
#include "store/user_stats.h"
#include "support/fake_host.h"
#include "support/results.h"
#include "support/unheld_change.h"

namespace testsupport {

// The tables a run holds of its data folder, and the run's notes.
struct RunTables : store::FolderTables {
  store::RunNotes notes;
};

// A fake host with the run's tables created at the given limits.
struct StoreHost : FakeHost {
  RunTables run;

  explicit StoreHost(int maxUsers = 20, int maxUserConferences = 40, int maxTotalConferences = 40) {
    run.startDateFile = {"12-01-2026", maxUsers, maxUserConferences, maxTotalConferences};
    run.CreateTables();
    user.counts = store::ConferenceTable(maxUserConferences);
  }
  // One user's statistics, for the tests of its file: read with the run's
  // tables while a change is begun, else from the file.
  store::UserStats user;

  // A change of the data folder for what the test saves, on the host's
  // files as they are installed now (after FaultyFileSystem::Install, say),
  // with the statistics tables of a run; CommitChange puts it in place.
  void BeginChange() {
    change = std::make_unique<store::FolderChange>(machine.files(), testsupport::UnheldKey());
    tables = std::make_unique<store::StatsTables>(*change);
  }
  void CommitChange() {
    if (!change) BeginChange();
    tables->PutInChange();
    ExpectOk(testsupport::CommitUnheld(*change));
    tables.reset();
    change.reset();
  }
  // The change, begun if it was not.
  store::FolderChange& Change() {
    if (!change) BeginChange();
    return *change;
  }
  std::unique_ptr<store::FolderChange> change;
  std::unique_ptr<store::StatsTables> tables;

  // The list's positions as given, from position 1.
  void SetUsers(const std::vector<std::pair<std::string, std::string>>& users) {
    run.users = store::UserList(run.users.capacity());
    for (const auto& [name, number] : users) run.users.Append({name, number});
  }
};

}  // namespace testsupport
