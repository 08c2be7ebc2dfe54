#include "store/user_stats.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/error_trap.h"
#include "menu/scan_status.h"
#include "stats/scan_progress.h"
#include "store/folder_change.h"
#include "support/faulty_file_system.h"
#include "support/results.h"
#include "support/store_fixture.h"

namespace {

using testsupport::StoreHost;

constexpr unsigned char kYellowOnBlue = 14 + 16 * 1;  // 14 on 9 shows as 14 on 1

// A monitored call by name: the user's table loaded ("OPEN  ") from the
// run's tables, and given back to them ("CLOSED").
core::Status BeginCall(StoreHost& host, const std::string& name, stats::ScanProgress& progress) {
  const int index = host.run.users.Find(name);
  if (index < 0) return {};
  progress.UserFileOpened();
  return store::LoadUserStats(host.machine.files(), host.user, host.run.users.StatsFileName(index), host.tables.get());
}
core::Status EndCall(StoreHost& host, stats::ScanProgress& progress) {
  if (!host.user.toSaveBack) return {};
  if (core::Status saved = store::SaveUserStats(host.user, host.tables.get()); !saved.ok()) return saved;
  progress.UserFileClosed();
  return {};
}

// During a run a table goes back to the run's change at the end of each
// call and comes back from memory at the user's next call; its file is
// written once, when the change is committed.
TEST(LoadUserStats, ALoadedTableGoesBackToTheRunBeforeTheNextIsOpenedAndIsWrittenOnce) {
  StoreHost host;
  host.SetUsers({{"ANN", "001"}, {"BOB", "002"}});
  host.WriteFile("PELTRANO.001", "\"MAIN\",\" 2\"\r\n\"SALES\",\" 7\"\r\n\"TECH\",\" 1\"\r\n");
  host.WriteFile("PELTRANO.002", "\"TECH\",\" 9\"\r\n");
  auto* files = testsupport::FaultyFileSystem::Install(host);
  host.BeginChange();
  store::UserStats& user = host.user;
  menu::ScanStatus status(host);
  testsupport::ExpectOk(BeginCall(host, "ANN", status));
  EXPECT_EQ(user.counts.size(), 3);
  user.counts.CountMessage("MAIN");
  testsupport::ExpectOk(EndCall(host, status));
  testsupport::ExpectOk(BeginCall(host, "BOB", status));
  EXPECT_EQ(user.fileName, "PELTRANO.002");
  EXPECT_TRUE(user.toSaveBack);
  ASSERT_EQ(user.counts.size(), 1);
  EXPECT_EQ(user.counts[0].count, 9);
  status.CatchUp();
  EXPECT_EQ(host.ScreenText(23, 72, 77), "OPEN  ");
  for (int column = 72; column <= 77; ++column) EXPECT_EQ(host.AttrAt(23, column), kYellowOnBlue);
  EXPECT_EQ(host.machine.console().Row(), 24);
  testsupport::ExpectOk(EndCall(host, status));
  testsupport::ExpectOk(BeginCall(host, "ANN", status));
  EXPECT_EQ(user.counts[0].count, 3);
  user.counts.CountMessage("MAIN");
  testsupport::ExpectOk(EndCall(host, status));
  EXPECT_TRUE(files->operations.empty());
  host.CommitChange();
  EXPECT_EQ(host.ReadFile("PELTRANO.001"), "\"MAIN\",\" 4\"\r\n\"SALES\",\" 7\"\r\n\"TECH\",\" 1\"\r\n");
  EXPECT_EQ(host.ReadFile("PELTRANO.002"), "\"TECH\",\" 9\"\r\n");
  std::vector<std::string> writes;
  for (const std::string& operation : files->operations)
    if (operation.starts_with("write PELTRANO.00")) writes.push_back(operation);
  EXPECT_EQ(writes, (std::vector<std::string>{"write PELTRANO.001.NEW", "write PELTRANO.002.NEW"}));
}

TEST(LoadUserStats, AUserWithoutAFileStartsEmptyWithTheTableOpen) {
  StoreHost host;
  testsupport::ExpectOk(store::LoadUserStats(host.machine.files(), host.user, "PELTRANO.005", host.tables.get()));
  EXPECT_EQ(host.user.counts.size(), 0);
  EXPECT_TRUE(host.user.toSaveBack);
  // The end of the first call creates the file, empty.
  host.BeginChange();
  ASSERT_TRUE(store::SaveUserStats(host.user, host.tables.get()).ok());
  EXPECT_FALSE(host.Exists("PELTRANO.005"));  // with the run's change
  host.CommitChange();
  EXPECT_TRUE(host.Exists("PELTRANO.005"));
  EXPECT_EQ(host.ReadFile("PELTRANO.005"), "");
}

TEST(SaveUserStats, WritesTheTableAndShowsClosed) {
  StoreHost host;
  host.SetUsers({{"ANN", "001"}, {"BOB", "002"}, {"CARL", "003"}});
  host.BeginChange();
  store::UserStats& user = host.user;
  {
    menu::ScanStatus status(host);
    testsupport::ExpectOk(BeginCall(host, "CARL", status));
    user.counts.CountMessage("MAIN BOARD");
    testsupport::ExpectOk(EndCall(host, status));
    status.ScanEnded();
  }
  host.CommitChange();
  EXPECT_EQ(host.ReadFile("PELTRANO.003"), "\"MAIN BOARD\",\" 1\"\r\n");
  EXPECT_FALSE(user.toSaveBack);
  EXPECT_EQ(host.ScreenText(23, 72, 77), "CLOSED");
  EXPECT_EQ(host.AttrAt(23, 72), kYellowOnBlue);
}

TEST(SaveUserStats, AFailedWriteIsFatalAndKeepsThePreviousFile) {
  StoreHost host;
  host.WriteFile("PELTRANO.003", "\"MAIN\",\" 4\"\r\n");
  auto* files = testsupport::FaultyFileSystem::Install(host);
  host.BeginChange();
  testsupport::ExpectOk(store::LoadUserStats(host.machine.files(), host.user, "PELTRANO.003", host.tables.get()));
  host.user.counts.CountMessage("MAIN");
  ASSERT_TRUE(store::SaveUserStats(host.user, host.tables.get()).ok());
  files->Fail(testsupport::FaultyFileSystem::Op::kWrite, "PELTRANO.003", 61, 5);
  host.tables->PutInChange();
  core::Failure failure = testsupport::FailureOf(host.change->Commit());
  EXPECT_EQ(failure.errorNumber, 61);
  EXPECT_EQ(failure.location, 240);
  host.change.reset();
  EXPECT_EQ(host.ReadFile("PELTRANO.003"), "\"MAIN\",\" 4\"\r\n");
  EXPECT_FALSE(host.Exists("PELTRANO.003.NEW"));
}

TEST(LoadUserStats, ANameOutsideTheStatisticsFilesIsNeverReadNorWritten) {
  StoreHost host;
  std::filesystem::create_directory(host.dir + "/PELTRANO.sub");
  host.WriteFile("PELTRANO.sub/x", "\"SECRET\",\" 1\"\r\n");
  testsupport::ExpectOk(store::LoadUserStats(host.machine.files(), host.user, "PELTRANO.sub/x", host.tables.get()));
  EXPECT_EQ(host.user.counts.size(), 0);
  host.user.counts.CountMessage("MAIN");
  host.BeginChange();
  ASSERT_TRUE(store::SaveUserStats(host.user, host.tables.get()).ok());
  host.CommitChange();
  EXPECT_EQ(host.ReadFile("PELTRANO.sub/x"), "\"SECRET\",\" 1\"\r\n");
  EXPECT_FALSE(host.user.toSaveBack);
}

}  // namespace
