// A run's statistics tables stay in memory until its change is committed;
// past the memory budget a table goes to its new file early, and the files
// come out the same either way.
#include "store/stats_tables.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/host.h"
#include "support/results.h"
#include "support/store_fixture.h"
#include "support/unheld_change.h"

namespace {

using testsupport::StoreHost;

// Three users calling in turn, each call leaving messages in new and old
// conferences, with the tables kept under `budget` bytes.
std::map<std::string, std::string> FilesAfterCalls(std::size_t budget, bool& wroteEarly) {
  StoreHost host;
  host.WriteFile("PELTRANO.002", "\"OLD\",\" 4\"\r\n");
  host.WriteFile("PELTRANO.003", "\"GONE\",\" 1\"\r\n");
  store::FolderChange change(host.machine.files(), testsupport::UnheldKey());
  store::StatsTables tables(change, budget);
  change.Delete(store::HostNameOf(host.machine.files(), "PELTRANO.003"), 0);  // as a reset before the run does
  wroteEarly = false;
  for (int call = 0; call < 6; ++call) {
    std::string file = "PELTRANO.00" + std::to_string(1 + call % 3);
    store::ConferenceTable table(40);
    testsupport::ExpectOk(tables.Take(file, table));
    table.CountMessage("CONF " + std::to_string(call));
    table.CountMessage("OLD");
    testsupport::ExpectOk(tables.Give(file, std::move(table)));
    wroteEarly = wroteEarly || host.Exists(file + ".NEW");
  }
  for (const char* file : {"PELTRANO.001", "PELTRANO.002"}) {
    store::ConferenceTable read(40);
    testsupport::ExpectOk(tables.Read(file, read));  // as the user report does: nothing changes
    EXPECT_GE(read.Find("OLD"), 0) << file;
  }
  tables.PutInChange();
  testsupport::ExpectOk(testsupport::CommitUnheld(change));
  std::map<std::string, std::string> files;
  for (const char* file : {"PELTRANO.001", "PELTRANO.002", "PELTRANO.003"})
    files[file] = host.Exists(file) ? host.ReadFile(file) : "(none)";
  EXPECT_FALSE(host.Exists("PELTRANO.001.NEW"));
  return files;
}

TEST(StatsTables, PastTheBudgetATableIsWrittenEarlyAndTheFilesComeOutTheSame) {
  bool inMemoryWroteEarly = true, overBudgetWroteEarly = false;
  auto inMemory = FilesAfterCalls(store::StatsTables::kMemoryBudget, inMemoryWroteEarly);
  auto overBudget = FilesAfterCalls(0, overBudgetWroteEarly);
  EXPECT_FALSE(inMemoryWroteEarly);
  EXPECT_TRUE(overBudgetWroteEarly);
  EXPECT_EQ(overBudget, inMemory);
  EXPECT_EQ(inMemory["PELTRANO.002"], "\"OLD\",\" 6\"\r\n\"CONF 1\",\" 1\"\r\n\"CONF 4\",\" 1\"\r\n");
  EXPECT_EQ(inMemory["PELTRANO.003"], "\"CONF 2\",\" 1\"\r\n\"OLD\",\" 2\"\r\n\"CONF 5\",\" 1\"\r\n");
}

}  // namespace

namespace {

// What a table takes is counted once however often its user calls: a user
// with 200 calls stays in memory under a budget that holds one table.
TEST(StatsTables, ATableGivenBackAtEveryCallIsCountedOnceAgainstTheBudget) {
  StoreHost host;
  store::FolderChange change(host.machine.files(), testsupport::UnheldKey());
  store::StatsTables tables(change, 4096);
  for (int call = 0; call < 200; ++call) {
    store::ConferenceTable table(40);
    testsupport::ExpectOk(tables.Take("PELTRANO.001", table));
    table.CountMessage(call % 2 ? "RIME" : "FIDONET");
    testsupport::ExpectOk(tables.Give("PELTRANO.001", std::move(table)));
    ASSERT_FALSE(host.Exists("PELTRANO.001.NEW")) << "written early at call " << call + 1;
  }
  tables.PutInChange();
  testsupport::ExpectOk(testsupport::CommitUnheld(change));
  EXPECT_EQ(host.ReadFile("PELTRANO.001"), "\"FIDONET\",\" 100\"\r\n\"RIME\",\" 100\"\r\n");
}

}  // namespace

namespace {

// A table written early goes to its new file a piece at a time: the lines
// beyond it come out as they were read, line ends and all.
TEST(StatsTables, ATableWrittenEarlyKeepsTheLinesBeyondItByteForByte) {
  StoreHost host;
  const std::string beyond = "\"THIRD\",\" 7\"\r\n\"FOURTH\",\" 1\"\n\"FIFTH\"\r\r\n";
  host.WriteFile("PELTRANO.001", "\"FIRST\",\" 2\"\r\n\"SECOND\",\" 5\"\r\n" + beyond);
  store::FolderChange change(host.machine.files(), testsupport::UnheldKey());
  store::StatsTables tables(change, 0);
  for (int call = 0; call < 2; ++call) {  // the second call reads it back from its new file
    store::ConferenceTable table(2);
    testsupport::ExpectOk(tables.Take("PELTRANO.001", table));
    table.CountMessage("FIRST");
    testsupport::ExpectOk(tables.Give("PELTRANO.001", std::move(table)));
    ASSERT_TRUE(host.Exists("PELTRANO.001.NEW"));
  }
  tables.PutInChange();
  testsupport::ExpectOk(testsupport::CommitUnheld(change));
  EXPECT_EQ(host.ReadFile("PELTRANO.001"), "\"FIRST\",\" 4\"\r\n\"SECOND\",\" 5\"\r\n" + beyond);
}

}  // namespace
