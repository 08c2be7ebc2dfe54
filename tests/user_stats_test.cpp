#include <gtest/gtest.h>

#include <filesystem>

#include "core/error_trap.h"
#include "core/state.h"
#include "store/user_stats.h"
#include "support/faulty_file_system.h"
#include "support/store_fixture.h"

namespace {

using testsupport::StoreHost;

constexpr unsigned char kYellowOnBlue = 14 + 16 * 1;  // 14 on 9 shows as 14 on 1

TEST(LoadUserStats, AnEmptyNameChangesNothingOnScreenOrInMemory) {
  StoreHost host;
  core::ProgramState& s = core::State();
  s.UserConf[1] = {"MAIN", " 3"};
  s.UserConfCount = 1;
  s.CurrentStatsFile = "PELTRANO.004";
  auto cellsBefore = platform::TheHost().video().Cells();
  store::LoadUserStats("");
  EXPECT_EQ(platform::TheHost().video().Cells(), cellsBefore);
  EXPECT_EQ(s.UserConfCount, 1);
  EXPECT_EQ(s.UserConf[1].label, "MAIN");
  EXPECT_EQ(s.CurrentStatsFile, "PELTRANO.004");
  EXPECT_FALSE(s.UserFileOpen);
}

TEST(LoadUserStats, ALoadedTableIsSavedToItsOwnFileBeforeTheNextIsOpened) {
  StoreHost host;
  host.WriteFile("PELTRANO.001", "\"MAIN\",\" 2\"\r\n\"SALES\",\" 7\"\r\n\"TECH\",\" 1\"\r\n");
  host.WriteFile("PELTRANO.002", "\"TECH\",\" 9\"\r\n");
  store::LoadUserStats("PELTRANO.001");
  core::ProgramState& s = core::State();
  EXPECT_EQ(s.UserConfCount, 3);
  s.UserConf[1].count = " 3";
  auto* files = testsupport::FaultyFileSystem::Install();
  store::LoadUserStats("PELTRANO.002");
  EXPECT_EQ(files->operations, (std::vector<std::string>{"write PELTRANO.001", "commit PELTRANO.001"}));
  EXPECT_EQ(host.ReadFile("PELTRANO.001"), "\"MAIN\",\" 3\"\r\n\"SALES\",\" 7\"\r\n\"TECH\",\" 1\"\r\n");
  EXPECT_EQ(s.CurrentStatsFile, "PELTRANO.002");
  EXPECT_TRUE(s.UserFileOpen);
  EXPECT_EQ(s.UserConfCount, 1);
  EXPECT_EQ(s.UserConf[1].count, " 9");
  EXPECT_EQ(s.UserConf[2].label, "");  // the old entries are blanked
  EXPECT_EQ(host.ScreenText(23, 72, 77), "OPEN  ");
  for (int column = 72; column <= 77; ++column) EXPECT_EQ(host.AttrAt(23, column), kYellowOnBlue);
  EXPECT_EQ(platform::TheHost().console().Row(), 24);
}

TEST(LoadUserStats, AUserWithoutAFileStartsEmptyWithTheTableOpen) {
  StoreHost host;
  store::LoadUserStats("PELTRANO.005");
  EXPECT_EQ(core::State().UserConfCount, 0);
  EXPECT_TRUE(core::State().UserFileOpen);
  EXPECT_FALSE(core::State().FileOpFailed);
  store::SaveUserStats();  // the end of the first call creates the file, empty
  EXPECT_TRUE(host.Exists("PELTRANO.005"));
  EXPECT_EQ(host.ReadFile("PELTRANO.005"), "");
}

TEST(SaveUserStats, WritesTheTableAndShowsClosed) {
  StoreHost host;
  store::LoadUserStats("PELTRANO.003");
  core::State().UserConf[1] = {"MAIN BOARD", " 1"};
  core::State().UserConfCount = 1;
  store::SaveUserStats();
  EXPECT_EQ(host.ReadFile("PELTRANO.003"), "\"MAIN BOARD\",\" 1\"\r\n");
  EXPECT_FALSE(core::State().UserFileOpen);
  EXPECT_EQ(host.ScreenText(23, 72, 77), "CLOSED");
  EXPECT_EQ(host.AttrAt(23, 72), kYellowOnBlue);
}

TEST(SaveUserStats, AFailedWriteIsFatalAndKeepsThePreviousFile) {
  StoreHost host;
  host.WriteFile("PELTRANO.003", "\"MAIN\",\" 4\"\r\n");
  store::LoadUserStats("PELTRANO.003");
  core::State().UserConf[1].count = " 5";
  auto* files = testsupport::FaultyFileSystem::Install();
  files->Fail(testsupport::FaultyFileSystem::Op::kWrite, "PELTRANO.003", 61, 5);
  try {
    store::SaveUserStats();
    ADD_FAILURE() << "no failure";
  } catch (const core::FatalError& error) {
    EXPECT_EQ(error.errorNumber, 61);
    EXPECT_EQ(error.location, 240);
  }
  EXPECT_EQ(host.ReadFile("PELTRANO.003"), "\"MAIN\",\" 4\"\r\n");
}

TEST(ReleaseUserStats, ForgetsTheTableWithoutWritingOrShowing) {
  StoreHost host;
  store::LoadUserStats("PELTRANO.001");
  auto cellsBefore = platform::TheHost().video().Cells();
  store::ReleaseUserStats();
  EXPECT_FALSE(core::State().UserFileOpen);
  EXPECT_FALSE(host.Exists("PELTRANO.001"));
  EXPECT_EQ(platform::TheHost().video().Cells(), cellsBefore);
}

TEST(LoadUserStats, ANameOutsideTheStatisticsFilesIsNeverReadNorWritten) {
  StoreHost host;
  std::filesystem::create_directory(host.dir + "/PELTRANO.sub");
  host.WriteFile("PELTRANO.sub/x", "\"SECRET\",\" 1\"\r\n");
  store::LoadUserStats("PELTRANO.sub/x");
  EXPECT_EQ(core::State().UserConfCount, 0);
  core::State().UserConf[1] = {"MAIN", " 1"};
  core::State().UserConfCount = 1;
  store::SaveUserStats();
  EXPECT_EQ(host.ReadFile("PELTRANO.sub/x"), "\"SECRET\",\" 1\"\r\n");
  EXPECT_FALSE(core::State().UserFileOpen);
}

}  // namespace
