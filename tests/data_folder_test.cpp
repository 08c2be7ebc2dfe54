#include "store/data_folder.h"

#include <gtest/gtest.h>

#include <type_traits>

#include "core/error_trap.h"
#include "platform/file_system.h"
#include "store/folder_change.h"
#include "store/run_notes.h"
#include "support/fake_host.h"
#include "support/results.h"

namespace {

// A change of the folder is had only from the folder held: nothing else
// can make one, nor the key it is made with.
static_assert(!std::is_constructible_v<store::FolderChange, platform::FileSystem&>);
static_assert(!std::is_default_constructible_v<store::ChangeKey>);
static_assert(!std::is_copy_constructible_v<store::FolderChange>);
static_assert(!std::is_move_constructible_v<store::FolderChange>);

// Released, the folder hands out no change to commit: asking is a fault
// of the program, not a write without the lock.
TEST(DataFolder, AReleasedFolderHasNoChangeToCommit) {
  testsupport::FakeHost host;
  core::Result<store::DataFolder> folder = store::DataFolder::Take(host, {});
  ASSERT_TRUE(folder.ok());
  EXPECT_EQ(folder->state(), store::DataFolder::State::kHeld);
  folder->Change().Write("PELTRANO.RPT", "report\r\n", 1);
  folder->Release();
  EXPECT_EQ(folder->state(), store::DataFolder::State::kReleased);
  EXPECT_THROW(folder->Change(), core::ProgramFault);
  EXPECT_THROW((void)folder->Commit(), core::ProgramFault);
  // What the change gathered before the release is thrown away.
  EXPECT_FALSE(host.Exists("PELTRANO.RPT"));
  EXPECT_FALSE(host.Exists("PELTRANO.RPT.NEW"));
  testsupport::ExpectOk(folder->TakeAgain({}));
  EXPECT_TRUE(folder->Change().empty());
}

// Each commit is followed by a fresh change, so that a second commit puts
// the second change in place and only it.
TEST(DataFolder, EachCommitPutsItsOwnChangeInPlace) {
  testsupport::FakeHost host;
  core::Result<store::DataFolder> folder = store::DataFolder::Take(host, {});
  ASSERT_TRUE(folder.ok());
  folder->Change().Write("PELTRANO.RPT", "first\r\n", 1);
  testsupport::ExpectOk(folder->Commit());
  EXPECT_EQ(host.ReadFile("PELTRANO.RPT"), "first\r\n");
  EXPECT_TRUE(folder->Change().empty());
  folder->Change().Write("PELTRANO.CNF", "\"MAIN\",\" 1\"\r\n", 1);
  testsupport::ExpectOk(folder->Commit());
  EXPECT_EQ(host.ReadFile("PELTRANO.RPT"), "first\r\n");
  EXPECT_EQ(host.ReadFile("PELTRANO.CNF"), "\"MAIN\",\" 1\"\r\n");
}

// Released (the menu), the folder may be written by another run; taken
// again, it reads every table as the disk holds it: the start date and
// limits, the list and the totals.
TEST(DataFolder, TakenAgainItReadsEveryTableAsTheDiskHoldsIt) {
  testsupport::FakeHost host;
  host.WriteFile("PELTRANO.DAT", "12-01-2026\r\n 20 \r\n 40 \r\n 40 \r\n");
  host.WriteFile("PELTRANO.LST", "\"ANN\",\"001\"\r\n");
  host.WriteFile("PELTRANO.CNF", "\"MAIN\",\" 3\"\r\n");
  core::Result<store::DataFolder> folder = store::DataFolder::Take(host, {});
  ASSERT_TRUE(folder.ok());
  store::RunNotes notes;
  testsupport::ExpectOk(folder->LoadTables(notes, true, {}));
  EXPECT_EQ(folder->tables().users.size(), 1);
  folder->Release();
  host.WriteFile("PELTRANO.DAT", "12-20-2026\r\n 30 \r\n 40 \r\n 50 \r\n");
  host.WriteFile("PELTRANO.LST", "\"ANN\",\"001\"\r\n\"BOB\",\"002\"\r\n");
  host.WriteFile("PELTRANO.CNF", "\"MAIN\",\" 5\"\r\n\"RIME\",\" 1\"\r\n");
  testsupport::ExpectOk(folder->TakeAgain({}));
  const store::FolderTables& tables = folder->tables();
  EXPECT_EQ(tables.startDateFile.startDate, "12-20-2026");
  EXPECT_EQ(tables.startDateFile.maxUsers, 30);
  EXPECT_EQ(tables.users.capacity(), 30);
  ASSERT_EQ(tables.users.size(), 2);
  EXPECT_EQ(tables.users[1].name, "BOB");
  EXPECT_EQ(tables.conferenceTotals.capacity(), 50);
  ASSERT_EQ(tables.conferenceTotals.size(), 2);
  EXPECT_EQ(tables.conferenceTotals[0].CountField(), " 5");
  EXPECT_TRUE(notes.empty());
}

}  // namespace
