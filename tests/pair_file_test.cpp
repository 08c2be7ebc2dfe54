#include "store/pair_file.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/error_trap.h"
#include "store/conference_totals.h"
#include "store/user_list.h"
#include "store/user_stats.h"
#include "support/faulty_file_system.h"
#include "support/results.h"
#include "support/store_fixture.h"

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;
using testsupport::StoreHost;

Pairs ListEntries(const store::UserList& users) {
  Pairs pairs;
  for (const store::UserEntry& user : users) pairs.emplace_back(user.name, user.fileNumber);
  return pairs;
}

// Each entry with its count as the file will hold it.
Pairs ConfEntries(const store::ConferenceTable& table) {
  Pairs pairs;
  for (const store::Conference& entry : table) pairs.emplace_back(entry.label, entry.CountField());
  return pairs;
}

void LoadAll(StoreHost& host) {
  testsupport::RunTables& run = host.run;
  testsupport::ExpectOk(run.users.Load(host.machine.files()));
  testsupport::ExpectOk(store::LoadConferenceTotals(host.machine.files(), run.conferenceTotals));
  testsupport::ExpectOk(store::LoadUserStats(host.machine.files(), host.user, "PELTRANO.001"));
}

struct BadInput {
  const char* what;
  std::string bytes;
  Pairs entries;
};

// Each line is one entry whatever it holds, so a damaged line never shifts
// the entries after it.
const std::vector<BadInput>& BadInputs() {
  static const std::vector<BadInput> cases = {
      {"missing closing quote", "\"A,001\r\n\"B\",\"002\"\r\n", {{"A,001", ""}, {"B", "002"}}},
      {"missing comma", "\"A\" \"001\"\r\n\"B\",\"002\"\r\n", {{"A", "001"}, {"B", "002"}}},
      {"more than two fields", "\"A\",\"001\",\"x\",y\r\n\"B\",\"002\"\r\n", {{"A", "001"}, {"B", "002"}}},
      {"binary bytes",
       std::string("\"\x01\xff\x00\",\"001\"\r\n\"B\",\"002\"\r\n", 21),
       {{std::string("\x01\xff\x00", 3), "001"}, {"B", "002"}}},
      {"no final line end", "\"A\",\"001\"\r\n\"B\",\"002\"", {{"A", "001"}, {"B", "002"}}},
      {"empty file", "", {}},
      {"empty line keeps its place", "\"A\",\"001\"\r\n\r\n\"C\",\"003\"\r\n", {{"A", "001"}, {"", ""}, {"C", "003"}}},
      {"one field", "\"A\"\r\n\"B\",\"002\"\r\n", {{"A", ""}, {"B", "002"}}},
      {"Unix line ends", "\"A\",\"001\"\n\"B\",\"002\"\n", {{"A", "001"}, {"B", "002"}}},
      {"Ctrl-Z ends the file", "\"A\",\"001\"\r\n\x1a\"B\",\"002\"\r\n", {{"A", "001"}}},
  };
  return cases;
}

TEST(PairFiles, BadInputLosesNoOtherLineInAnyOfTheThreeKinds) {
  for (const BadInput& c : BadInputs()) {
    StoreHost host;
    host.WriteFile("PELTRANO.LST", c.bytes);
    host.WriteFile("PELTRANO.CNF", c.bytes);
    host.WriteFile("PELTRANO.001", c.bytes);
    LoadAll(host);
    EXPECT_EQ(ListEntries(host.run.users), c.entries) << c.what;
    EXPECT_EQ(ConfEntries(host.run.conferenceTotals), c.entries) << c.what;
    EXPECT_EQ(ConfEntries(host.user.counts), c.entries) << c.what;
  }
}

// A table read short would be saved over its file: a file that ends inside
// an entry, or a read that fails, is fatal for every kind of pair file (a
// statistics file included: read tolerantly, it would be written back with
// only the entries before the failure).
struct LoadCase {
  const char* file;
  core::Status (*load)(StoreHost&);
  int location;
};
const LoadCase kLoads[] = {
    {"PELTRANO.LST", [](StoreHost& host) { return host.run.users.Load(host.machine.files()).status(); }, 210},
    {"PELTRANO.CNF",
     [](StoreHost& host) { return store::LoadConferenceTotals(host.machine.files(), host.run.conferenceTotals); }, 250},
    {"PELTRANO.001",
     [](StoreHost& host) { return store::LoadUserStats(host.machine.files(), host.user, "PELTRANO.001"); }, 230},
};

TEST(PairFiles, AFileEndingInsideAnEntryIsFatalForEveryKind) {
  const std::string truncated = "\"A\",\"001\"\r\n\"B\",";
  for (const auto& c : kLoads) {
    StoreHost host;
    host.WriteFile(c.file, truncated);
    core::Failure failure = testsupport::FailureOf(c.load(host));
    EXPECT_EQ(failure.errorNumber, 62) << c.file;
    EXPECT_EQ(failure.location, c.location) << c.file;
  }
}

TEST(PairFiles, AReadFailureIsFatalForEveryKindNeverTakenForTheEnd) {
  const std::string lines = "\"A\",\" 1\"\r\n\"B\",\" 2\"\r\n\"C\",\" 3\"\r\n";
  for (const auto& c : kLoads) {
    StoreHost host;
    host.WriteFile(c.file, lines);
    testsupport::FaultyFileSystem::Install(host)->Fail(testsupport::FaultyFileSystem::Op::kRead, c.file, 57, 14);
    core::Status loaded = c.load(host);
    ASSERT_FALSE(loaded.ok()) << c.file << ": the failure was taken for the end of the file";
    EXPECT_EQ(loaded.failure().errorNumber, 57) << c.file;
    EXPECT_EQ(loaded.failure().location, c.location) << c.file;
  }
}

// Lines beyond the table are kept to be written back, up to 3 MiB: a file
// with more (one planted to take the memory of its size) is refused,
// nothing of it used, and left as it is.
TEST(PairFiles, MoreThanThreeMebibytesBeyondTheTableAreRefusedForEveryKind) {
  std::string table;
  for (int i = 1; i <= 40; ++i) table += "\"N" + std::to_string(i) + "\",\"" + core::ThreeDigits(i) + "\"\r\n";
  const std::string line = "\"BEYOND\",\"001\"\r\n";
  // Within it (less the list's own lines beyond its 20 names), and past it.
  for (std::size_t beyond : {(store::kMaxBeyondBytes - 4096) / line.size(), store::kMaxBeyondBytes / line.size() + 1}) {
    std::string lines = table;
    for (std::size_t i = 0; i < beyond; ++i) lines += line;
    for (const auto& c : kLoads) {
      StoreHost host(20, 40, 40);
      host.WriteFile(c.file, lines);
      core::Status loaded = c.load(host);
      const bool within = beyond * line.size() < store::kMaxBeyondBytes;
      EXPECT_EQ(loaded.ok(), within) << c.file << " " << beyond;
      if (!within) {
        EXPECT_EQ(loaded.failure().location, c.location) << c.file;
        EXPECT_NE(loaded.failure().message.find("more than 3 MiB beyond the"), std::string::npos) << c.file;
      }
      EXPECT_EQ(host.ReadFile(c.file), lines);
    }
  }
}

// A table that is only read (the report, the exports, the counts before a
// run) counts what is beyond it but holds none of it, and cannot be saved
// by mistake without it.
TEST(PairFiles, ATableOnlyReadHoldsNothingBeyondItAndIsNeverSaved) {
  StoreHost host(20, 2, 2);
  host.WriteFile("PELTRANO.001", "\"A\",\" 1\"\r\n\"B\",\" 2\"\r\n\"C\",\" 3\"\r\n\"D\",\" 4\"\r\n");
  store::ConferenceTable read(2);
  testsupport::ExpectOk(read.Load(host.machine.files(), "PELTRANO.001", 230, 285, false).status());
  EXPECT_EQ(read.size(), 2);
  EXPECT_EQ(read.beyondCount(), 2);
  EXPECT_TRUE(read.beyondText().empty());
  EXPECT_THROW((void)read.Text(), std::logic_error);
  store::ConferenceTable kept(2);
  testsupport::ExpectOk(kept.Load(host.machine.files(), "PELTRANO.001", 230, 285).status());
  EXPECT_EQ(kept.Text(), host.ReadFile("PELTRANO.001"));
  store::ConferenceTable copy = kept.WithoutBeyond();
  EXPECT_EQ(copy.beyondCount(), 2);
  EXPECT_TRUE(copy.beyondText().empty());
  EXPECT_THROW((void)copy.Text(), std::logic_error);
}

TEST(PairFiles, TenThousandLinesFillTheTablesAndNothingMore) {
  StoreHost host(20, 40, 40);
  std::string lines;
  for (int i = 1; i <= 10000; ++i)
    lines += "\"N" + std::to_string(i) + "\",\"" + core::ThreeDigits(i % 1000) + "\"\r\n";
  host.WriteFile("PELTRANO.LST", lines);
  host.WriteFile("PELTRANO.CNF", lines);
  host.WriteFile("PELTRANO.001", lines);
  LoadAll(host);
  EXPECT_EQ(host.run.users.size(), 20);
  EXPECT_EQ(host.run.users[19].name, "N20");
  EXPECT_EQ(host.run.conferenceTotals.size(), 40);
  EXPECT_EQ(host.user.counts.size(), 40);
  EXPECT_EQ(host.user.counts[39].label, "N40");
  EXPECT_EQ(host.ReadFile("PELTRANO.LST"), lines);  // left as it was until the next save
}

TEST(PairFiles, CountsAreReadAsNumbersAndWrittenAsCountText) {
  StoreHost host;
  host.WriteFile("PELTRANO.CNF", "\"MAIN BOARD\",\" 5\"\r\n\"SALES, EAST\",\" 12\"\r\n");
  testsupport::ExpectOk(store::LoadConferenceTotals(host.machine.files(), host.run.conferenceTotals));
  EXPECT_EQ(host.run.conferenceTotals[0].count, 5);
  host.run.conferenceTotals.CountMessage("MAIN BOARD");
  store::SaveConferenceTotals(host.run.conferenceTotals, host.Change());
  host.CommitChange();
  EXPECT_EQ(host.ReadFile("PELTRANO.CNF"), "\"MAIN BOARD\",\" 6\"\r\n\"SALES, EAST\",\" 12\"\r\n");
}

TEST(PairFiles, AHandEditedCountIsWrittenBackAsItWasUntilItChanges) {
  StoreHost host;
  const std::string edited = "\"A\",\"7\"\r\n\"B\",\"\"\r\n\"C\",\"x\"\r\n";
  host.WriteFile("PELTRANO.CNF", edited);
  testsupport::ExpectOk(store::LoadConferenceTotals(host.machine.files(), host.run.conferenceTotals));
  store::SaveConferenceTotals(host.run.conferenceTotals, host.Change());
  host.CommitChange();
  EXPECT_EQ(host.ReadFile("PELTRANO.CNF"), edited);
  host.run.conferenceTotals.CountMessage("A");
  host.run.conferenceTotals.CountMessage("C");
  store::SaveConferenceTotals(host.run.conferenceTotals, host.Change());
  host.CommitChange();
  EXPECT_EQ(host.ReadFile("PELTRANO.CNF"), "\"A\",\" 8\"\r\n\"B\",\"\"\r\n\"C\",\" 1\"\r\n");
}

TEST(PairFiles, ATextWithADoubleQuoteIsWrittenSoThatTheLineStillReadsAsTwoFields) {
  struct Case {
    const char* text;
    const char* field;
  } cases[] = {
      {"MAIN", "\"MAIN\""},
      {"SAY \"HI\"", "SAY \"HI\""},      // reads back the same unquoted
      {"\"Q\" BOARD", "\"'Q' BOARD\""},  // would not: quotes become apostrophes
      {"A\"B, C", "\"A'B, C\""},
  };
  for (const auto& c : cases) EXPECT_EQ(store::FieldText(c.text), c.field) << c.text;

  StoreHost host;
  host.run.conferenceTotals.Append({"SAY \"HI\"", 3, {}});
  store::SaveConferenceTotals(host.run.conferenceTotals, host.Change());
  host.CommitChange();
  testsupport::ExpectOk(store::LoadConferenceTotals(host.machine.files(), host.run.conferenceTotals));
  EXPECT_EQ(ConfEntries(host.run.conferenceTotals), (Pairs{{"SAY \"HI\"", " 3"}}));
}

}  // namespace
