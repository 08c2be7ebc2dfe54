#include "store/user_stats.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/error_trap.h"
#include "menu/scan_status.h"
#include "stats/statistics_update.h"
#include "support/faulty_file_system.h"
#include "support/results.h"
#include "support/store_fixture.h"

namespace {

using testsupport::StoreHost;

constexpr unsigned char kYellowOnBlue = 14 + 16 * 1;  // 14 on 9 shows as 14 on 1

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
  store::UserStats& user = host.run.loadedUser;
  menu::ScanStatus status(host);
  testsupport::ExpectOk(stats::BeginCall(host.run, "ANN", status));
  EXPECT_EQ(user.counts.size(), 3);
  user.counts.CountMessage("MAIN");
  testsupport::ExpectOk(stats::EndCall(host.run, status));
  testsupport::ExpectOk(stats::BeginCall(host.run, "BOB", status));
  EXPECT_EQ(user.fileName, "PELTRANO.002");
  EXPECT_TRUE(user.toSaveBack);
  ASSERT_EQ(user.counts.size(), 1);
  EXPECT_EQ(user.counts[0].count, 9);
  status.CatchUp();
  EXPECT_EQ(host.ScreenText(23, 72, 77), "OPEN  ");
  for (int column = 72; column <= 77; ++column) EXPECT_EQ(host.AttrAt(23, column), kYellowOnBlue);
  EXPECT_EQ(host.machine.console().Row(), 24);
  testsupport::ExpectOk(stats::EndCall(host.run, status));
  testsupport::ExpectOk(stats::BeginCall(host.run, "ANN", status));
  EXPECT_EQ(user.counts[0].count, 3);
  user.counts.CountMessage("MAIN");
  testsupport::ExpectOk(stats::EndCall(host.run, status));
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
  testsupport::ExpectOk(store::LoadUserStats(host.machine.files(), host.run.loadedUser, "PELTRANO.005"));
  EXPECT_EQ(host.run.loadedUser.counts.size(), 0);
  EXPECT_TRUE(host.run.loadedUser.toSaveBack);
  // The end of the first call creates the file, empty.
  host.BeginChange();
  ASSERT_FALSE(store::SaveUserStats(host.run.loadedUser));
  EXPECT_FALSE(host.Exists("PELTRANO.005"));  // with the run's change
  host.CommitChange();
  EXPECT_TRUE(host.Exists("PELTRANO.005"));
  EXPECT_EQ(host.ReadFile("PELTRANO.005"), "");
}

TEST(SaveUserStats, WritesTheTableAndShowsClosed) {
  StoreHost host;
  host.SetUsers({{"ANN", "001"}, {"BOB", "002"}, {"CARL", "003"}});
  host.BeginChange();
  store::UserStats& user = host.run.loadedUser;
  {
    menu::ScanStatus status(host);
    testsupport::ExpectOk(stats::BeginCall(host.run, "CARL", status));
    user.counts.CountMessage("MAIN BOARD");
    testsupport::ExpectOk(stats::EndCall(host.run, status));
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
  testsupport::ExpectOk(store::LoadUserStats(host.machine.files(), host.run.loadedUser, "PELTRANO.003"));
  host.run.loadedUser.counts.CountMessage("MAIN");
  ASSERT_FALSE(store::SaveUserStats(host.run.loadedUser));
  files->Fail(testsupport::FaultyFileSystem::Op::kWrite, "PELTRANO.003", 61, 5);
  host.tables->PutInChange();
  store::JournalFailure failure = host.change->Commit();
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
  testsupport::ExpectOk(store::LoadUserStats(host.machine.files(), host.run.loadedUser, "PELTRANO.sub/x"));
  EXPECT_EQ(host.run.loadedUser.counts.size(), 0);
  host.run.loadedUser.counts.CountMessage("MAIN");
  host.BeginChange();
  ASSERT_FALSE(store::SaveUserStats(host.run.loadedUser));
  host.CommitChange();
  EXPECT_EQ(host.ReadFile("PELTRANO.sub/x"), "\"SECRET\",\" 1\"\r\n");
  EXPECT_FALSE(host.run.loadedUser.toSaveBack);
}

}  // namespace
