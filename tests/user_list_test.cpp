#include "store/user_list.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/startup.h"
#include "core/error_trap.h"
#include "core/text.h"
#include "menu/menu_actions.h"
#include "store/conference_totals.h"
#include "store/data_folder.h"
#include "support/faulty_file_system.h"
#include "support/results.h"
#include "support/store_fixture.h"

namespace {

using store::AddOutcome;
using testsupport::StoreHost;

// Positions counted from 1, as the sysop sees them.
std::string Name(const StoreHost& host, int position) { return host.run.users[position - 1].name; }
std::string Number(const StoreHost& host, int position) { return host.run.users[position - 1].fileNumber; }

TEST(UserListAdd, ReusesTheLowestFreePositionsThenAppends) {
  StoreHost host;
  host.SetUsers({{"ANN", "001"}, {"**", "002"}, {"CARL", "003"}, {"**", "004"}});
  struct Step {
    const char* name;
    AddOutcome outcome;
    const char* fileNumber;
  } steps[] = {
      {"XAVER", AddOutcome::kTookFreePosition, "002"}, {"YVES", AddOutcome::kTookFreePosition, "004"},
      {"ZOE", AddOutcome::kAppended, "005"},           {"carl", AddOutcome::kAlreadyListed, ""},
      {"Zo\x82", AddOutcome::kAppended, "006"},  // e acute upper-cased to 144
      {"ZO\x90", AddOutcome::kAlreadyListed, ""},      {"SAY \"HI\"", AddOutcome::kNameRefused, ""},
  };
  for (const auto& step : steps) {
    store::AddResult result = host.run.users.Add(step.name);
    EXPECT_EQ(result.outcome, step.outcome) << step.name;
    EXPECT_EQ(result.fileNumber, step.fileNumber) << step.name;
  }
  EXPECT_EQ(host.run.users.size(), 6);
  EXPECT_EQ(Name(host, 2), "XAVER");
  EXPECT_EQ(Name(host, 4), "YVES");
  EXPECT_EQ(Name(host, 5), "ZOE");
  EXPECT_EQ(Number(host, 6), "006");
}

TEST(UserListFind, TheFirstPositionOfANameAndNoneAfterItIsFreedOrChanged) {
  store::UserList list(10);
  for (const char* name : {"ANN", "BOB KING", "ANN",
                           "\x8e"
                           "DA",
                           "**"})
    list.Append({name, ""});
  struct Case {
    const char* name;  // as the caller log spells it
    int index;         // of the name upper-cased, -1 for none
  } cases[] = {{"ann", 0},
               {"BOB KING", 1},
               {"Bob King", 1},
               {"\x84"
                "da",
                3},
               {"**", 4},
               {"ANNE", -1},
               {"AN", -1},
               {"", -1},
               {"BOB  KING", -1}};
  for (const auto& c : cases) {
    EXPECT_EQ(list.Find(core::UpperCase(c.name)), c.index) << c.name;
    if (c.index >= 0) {
      EXPECT_TRUE(list.MayHold(c.name)) << c.name;  // never a monitored caller passed over
    }
  }
  EXPECT_FALSE(list.MayHold("ZED"));
  list.Free(0);
  EXPECT_EQ(list.Find("ANN"), 2);
  EXPECT_EQ(list.Add("zed").outcome, AddOutcome::kTookFreePosition);
  EXPECT_EQ(list.Find("ZED"), 0);
  EXPECT_TRUE(list.MayHold("zed"));
}

TEST(UserListAdd, AFullListRefusesTheNameAndKeepsEveryEntry) {
  StoreHost host(2);
  host.SetUsers({{"ANN", "001"}, {"BOB", "002"}});
  EXPECT_EQ(host.run.users.Add("CARL").outcome, AddOutcome::kListFull);
  EXPECT_EQ(host.run.users.size(), 2);
  EXPECT_EQ(Name(host, 1), "ANN");
  EXPECT_EQ(Name(host, 2), "BOB");
}

TEST(UserListAdd, NoMoreThan999PositionsEvenWithALargerLimit) {
  StoreHost host(1500);
  for (int i = 1; i <= 999; ++i) ASSERT_EQ(host.run.users.Add("U" + std::to_string(i)).outcome, AddOutcome::kAppended);
  EXPECT_EQ(Number(host, 999), "999");
  EXPECT_EQ(host.run.users.Add("ONE MORE").outcome, AddOutcome::kListFull);
}

TEST(UserListAdd, AFreePositionWithAForeignNumberGetsItsOwnNumber) {
  StoreHost host;
  host.SetUsers({{"ANN", "001"}, {"**", "../x"}});
  store::AddResult result = host.run.users.Add("BOB");
  EXPECT_EQ(result.outcome, AddOutcome::kTookFreePosition);
  EXPECT_EQ(result.fileNumber, "002");
  EXPECT_EQ(Number(host, 2), "002");
}

TEST(DeleteUserName, FreesThePositionAndDeletesItsStatisticsFile) {
  StoreHost host;
  host.SetUsers({{"ANN", "001"}, {"BOB", "002"}, {"CARL", "003"}});
  host.WriteFile("PELTRANO.002", "\"MAIN\",\" 4\"\r\n");
  host.WriteFile("PELTRANO.003", "\"MAIN\",\" 1\"\r\n");
  EXPECT_EQ(store::DeleteUserName(host.run.users, "bob", host.Change()), store::DeleteOutcome::kDeleted);
  EXPECT_EQ(Name(host, 2), "**");
  EXPECT_EQ(Number(host, 2), "002");
  EXPECT_EQ(host.run.users.size(), 3);
  // The file goes with the change the deletion belongs to.
  EXPECT_TRUE(host.Exists("PELTRANO.002"));
  host.CommitChange();
  EXPECT_FALSE(host.Exists("PELTRANO.002"));
  EXPECT_TRUE(host.Exists("PELTRANO.003"));
  // Without a statistics file the deletion succeeds as well.
  EXPECT_EQ(store::DeleteUserName(host.run.users, "ANN", host.Change()), store::DeleteOutcome::kDeleted);
  EXPECT_EQ(store::DeleteUserName(host.run.users, "NOBODY", host.Change()), store::DeleteOutcome::kNotFound);
  host.CommitChange();
}

TEST(StatsFileName, OnlyThreeDigitsNameAFileOtherNumbersUseThePosition) {
  StoreHost host;
  struct Case {
    const char* number;
    const char* fileName;
  } cases[] = {
      {"007", "PELTRANO.007"},         {"012", "PELTRANO.012"},         {"../x", "PELTRANO.002"},
      {"/etc/passwd", "PELTRANO.002"}, {"001/../../y", "PELTRANO.002"}, {"", "PELTRANO.002"},
      {"12", "PELTRANO.002"},          {"0012", "PELTRANO.002"},        {"1a2", "PELTRANO.002"},
  };
  for (const auto& c : cases) {
    host.SetUsers({{"ANN", "001"}, {"BOB", c.number}});
    EXPECT_EQ(host.run.users.StatsFileName(1), c.fileName) << c.number;
  }
  EXPECT_TRUE(store::IsStatsFileName("PELTRANO.123"));
  for (const char* name : {"PELTRANO.12", "PELTRANO.../", "PELTRANO.1/2", "x/PELTRANO.123", ""})
    EXPECT_FALSE(store::IsStatsFileName(name)) << name;
}

TEST(DeleteUserName, ANumberNamingAnotherFolderDeletesNothingThere) {
  StoreHost host;
  std::filesystem::create_directory(host.dir + "/PELTRANO.sub");
  host.WriteFile("PELTRANO.sub/x", "keep");
  host.SetUsers({{"ANN", "sub/x"}});
  store::DeleteUserName(host.run.users, "ANN", host.Change());
  host.CommitChange();
  EXPECT_EQ(host.ReadFile("PELTRANO.sub/x"), "keep");
}

// The menu's save: the data folder, released while the menu runs, held
// for the save alone.
core::Status Save(StoreHost& host) {
  core::Result<store::DataFolder> folder = store::DataFolder::Take(host.machine, {});
  if (!folder.ok()) return folder.status();
  folder->Release();
  core::Result<store::FolderHold> hold = folder->HoldForOneChange({});
  if (!hold.ok()) return hold.status();
  return menu::SaveUserList(host.machine, host.run.users, *hold);
}

TEST(SaveUserList, FirstSaveLeavesNoBackupSecondKeepsTheFirstList) {
  StoreHost host;
  host.SetUsers({{"SMITH, JOHN  ", "001"}, {"**", "002"}});
  testsupport::ExpectOk(Save(host));
  const std::string first = "\"SMITH, JOHN  \",\"001\"\r\n\"**\",\"002\"\r\n";
  EXPECT_EQ(host.ReadFile("PELTRANO.LST"), first);
  EXPECT_FALSE(host.Exists("PELTRANO.BAK"));

  host.run.users.Add("MARY");
  testsupport::ExpectOk(Save(host));
  EXPECT_EQ(host.ReadFile("PELTRANO.BAK"), first);
  EXPECT_EQ(host.ReadFile("PELTRANO.LST"), "\"SMITH, JOHN  \",\"001\"\r\n\"MARY\",\"002\"\r\n");
  EXPECT_EQ(host.ScreenText(23, 2, 40), " Writing new Peltrano.Lst file ..Done! ");
  EXPECT_EQ(host.pauser->pauses, (std::vector<int>{1, 1}));

  // A name with a comma and blanks comes back unchanged.
  host.SetUsers({});
  testsupport::ExpectOk(app::LoadUserList(host, host.run.users));
  EXPECT_EQ(host.run.users.size(), 2);
  EXPECT_EQ(Name(host, 1), "SMITH, JOHN  ");
}

TEST(SaveUserList, MovesTheOldListToTheBackupAndWritesTheNewInOneChange) {
  StoreHost host;
  host.WriteFile("PELTRANO.LST", "\"OLD\",\"001\"\r\n");
  host.WriteFile("PELTRANO.BAK", "older");
  auto* files = testsupport::FaultyFileSystem::Install(host);
  host.SetUsers({{"NEW", "001"}});
  testsupport::ExpectOk(Save(host));
  EXPECT_EQ(files->operations,
            (std::vector<std::string>{"write PELTRANO.LST.NEW", "commit PELTRANO.LST.NEW", "write PELTRANO.BAK.NEW",
                                      "commit PELTRANO.BAK.NEW", "write PELTRANO.JNL", "commit PELTRANO.JNL",
                                      "rename PELTRANO.LST.NEW PELTRANO.LST", "rename PELTRANO.BAK.NEW PELTRANO.BAK",
                                      "remove PELTRANO.JNL"}));
  EXPECT_EQ(host.ReadFile("PELTRANO.LST"), "\"NEW\",\"001\"\r\n");
  EXPECT_EQ(host.ReadFile("PELTRANO.BAK"), "\"OLD\",\"001\"\r\n");
}

TEST(SaveUserList, AWriteFailingPartWayLeavesBothFilesAsTheyWere) {
  using Op = testsupport::FaultyFileSystem::Op;
  for (Op op : {Op::kWriteNew, Op::kWrite, Op::kCommit}) {
    StoreHost host;
    host.WriteFile("PELTRANO.LST", "\"OLD\",\"001\"\r\n");
    host.WriteFile("PELTRANO.BAK", "older");
    auto* files = testsupport::FaultyFileSystem::Install(host);
    files->Fail(op, "PELTRANO.LST", 61, 10);
    host.SetUsers({{"NEW NAME", "001"}, {"OTHER", "002"}});
    core::Failure failure = testsupport::FailureOf(Save(host));
    EXPECT_EQ(failure.errorNumber, 61);
    EXPECT_EQ(failure.location, 220);
    EXPECT_EQ(host.ReadFile("PELTRANO.LST"), "\"OLD\",\"001\"\r\n");
    EXPECT_EQ(host.ReadFile("PELTRANO.BAK"), "older");
    std::size_t names = 0;
    // PELTRANO.LCK is the lock the save holds, and stays.
    for (const auto& entry : std::filesystem::directory_iterator(host.dir))
      names += entry.path().filename() != "PELTRANO.LCK";
    EXPECT_EQ(names, 2u) << "a temporary file was left behind";
  }
}

TEST(SaveUserList, AnEmptyListShowsAndWritesNothing) {
  StoreHost host;
  host.WriteFile("PELTRANO.LST", "\"KEPT\",\"001\"\r\n");
  std::string before = host.ScreenText(23);
  testsupport::ExpectOk(Save(host));
  EXPECT_EQ(host.ReadFile("PELTRANO.LST"), "\"KEPT\",\"001\"\r\n");
  EXPECT_FALSE(host.Exists("PELTRANO.BAK"));
  EXPECT_EQ(host.ScreenText(23), before);
  EXPECT_TRUE(host.pauser->pauses.empty());
}

TEST(LoadUserList, AMissingListLeavesItEmptyAndTheConferenceTableStillLoads) {
  StoreHost host;
  host.WriteFile("PELTRANO.CNF", "\"MAIN\",\" 5\"\r\n");
  testsupport::ExpectOk(app::LoadUserList(host, host.run.users));
  testsupport::ExpectOk(store::LoadConferenceTotals(host.machine.files(), host.run.conferenceTotals));
  EXPECT_EQ(host.run.users.size(), 0);
  EXPECT_EQ(host.ScreenText(23, 2, 40), " Reading Peltrano.Lst file ..          ");
  EXPECT_TRUE(host.pauser->pauses.empty());
  EXPECT_EQ(host.run.conferenceTotals.size(), 1);
  EXPECT_EQ(host.run.conferenceTotals[0].count, 5);
}

TEST(LoadUserList, ShowsDoneAndPausesOneSecond) {
  StoreHost host;
  host.WriteFile("PELTRANO.LST", "\"JOHN DOE\",\"001\"\r\n");
  testsupport::ExpectOk(app::LoadUserList(host, host.run.users));
  EXPECT_EQ(host.ScreenText(23, 3, 35), "Reading Peltrano.Lst file ..Done!");
  EXPECT_EQ(host.pauser->pauses, std::vector<int>{1});
  EXPECT_EQ(host.machine.console().Row(), 24);
  EXPECT_EQ(host.machine.console().Column(), 1);
}

}  // namespace
