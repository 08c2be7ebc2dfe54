#include <gtest/gtest.h>

#include <filesystem>

#include "core/error_trap.h"
#include "stats/statistics_update.h"
#include "store/user_stats.h"
#include "support/faulty_file_system.h"
#include "support/store_fixture.h"

namespace {

using testsupport::StoreHost;

constexpr unsigned char kYellowOnBlue = 14 + 16 * 1;  // 14 on 9 shows as 14 on 1

TEST(LoadUserStats, ALoadedTableIsSavedToItsOwnFileBeforeTheNextIsOpened) {
  StoreHost host;
  host.WriteFile("PELTRANO.001", "\"MAIN\",\" 2\"\r\n\"SALES\",\" 7\"\r\n\"TECH\",\" 1\"\r\n");
  host.WriteFile("PELTRANO.002", "\"TECH\",\" 9\"\r\n");
  store::UserStats& user = host.run.User;
  stats::OpenUserStats(host.run, "PELTRANO.001");
  EXPECT_EQ(user.UserConf.size(), 3);
  user.UserConf.CountMessage("MAIN");
  auto* files = testsupport::FaultyFileSystem::Install();
  stats::OpenUserStats(host.run, "PELTRANO.002");
  EXPECT_EQ(files->operations, (std::vector<std::string>{"write PELTRANO.001", "commit PELTRANO.001"}));
  EXPECT_EQ(host.ReadFile("PELTRANO.001"), "\"MAIN\",\" 3\"\r\n\"SALES\",\" 7\"\r\n\"TECH\",\" 1\"\r\n");
  EXPECT_EQ(user.CurrentStatsFile, "PELTRANO.002");
  EXPECT_TRUE(user.UserFileOpen);
  ASSERT_EQ(user.UserConf.size(), 1);
  EXPECT_EQ(user.UserConf[0].count, 9);
  EXPECT_EQ(host.ScreenText(23, 72, 77), "OPEN  ");
  for (int column = 72; column <= 77; ++column) EXPECT_EQ(host.AttrAt(23, column), kYellowOnBlue);
  EXPECT_EQ(platform::TheHost().console().Row(), 24);
}

TEST(LoadUserStats, AUserWithoutAFileStartsEmptyWithTheTableOpen) {
  StoreHost host;
  store::LoadUserStats(host.run.User, "PELTRANO.005");
  EXPECT_EQ(host.run.User.UserConf.size(), 0);
  EXPECT_TRUE(host.run.User.UserFileOpen);
  // The end of the first call creates the file, empty.
  ASSERT_FALSE(store::SaveUserStats(host.run.User).failed());
  EXPECT_TRUE(host.Exists("PELTRANO.005"));
  EXPECT_EQ(host.ReadFile("PELTRANO.005"), "");
}

TEST(SaveUserStats, WritesTheTableAndShowsClosed) {
  StoreHost host;
  store::UserStats& user = host.run.User;
  store::LoadUserStats(user, "PELTRANO.003");
  user.UserConf.CountMessage("MAIN BOARD");
  stats::CloseUserStats(user);
  EXPECT_EQ(host.ReadFile("PELTRANO.003"), "\"MAIN BOARD\",\" 1\"\r\n");
  EXPECT_FALSE(user.UserFileOpen);
  EXPECT_EQ(host.ScreenText(23, 72, 77), "CLOSED");
  EXPECT_EQ(host.AttrAt(23, 72), kYellowOnBlue);
}

TEST(SaveUserStats, AFailedWriteIsFatalAndKeepsThePreviousFile) {
  StoreHost host;
  host.WriteFile("PELTRANO.003", "\"MAIN\",\" 4\"\r\n");
  store::LoadUserStats(host.run.User, "PELTRANO.003");
  host.run.User.UserConf.CountMessage("MAIN");
  auto* files = testsupport::FaultyFileSystem::Install();
  files->Fail(testsupport::FaultyFileSystem::Op::kWrite, "PELTRANO.003", 61, 5);
  core::FileResult result = store::SaveUserStats(host.run.User);
  EXPECT_EQ(result.errorNumber, 61);
  EXPECT_EQ(result.location, 240);
  EXPECT_EQ(host.ReadFile("PELTRANO.003"), "\"MAIN\",\" 4\"\r\n");
}

TEST(LoadUserStats, ANameOutsideTheStatisticsFilesIsNeverReadNorWritten) {
  StoreHost host;
  std::filesystem::create_directory(host.dir + "/PELTRANO.sub");
  host.WriteFile("PELTRANO.sub/x", "\"SECRET\",\" 1\"\r\n");
  store::LoadUserStats(host.run.User, "PELTRANO.sub/x");
  EXPECT_EQ(host.run.User.UserConf.size(), 0);
  host.run.User.UserConf.CountMessage("MAIN");
  ASSERT_FALSE(store::SaveUserStats(host.run.User).failed());
  EXPECT_EQ(host.ReadFile("PELTRANO.sub/x"), "\"SECRET\",\" 1\"\r\n");
  EXPECT_FALSE(host.run.User.UserFileOpen);
}

}  // namespace
