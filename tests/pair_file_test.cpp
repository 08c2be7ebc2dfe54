#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/error_trap.h"
#include "core/state.h"
#include "store/global_conf.h"
#include "store/pair_file.h"
#include "store/user_list.h"
#include "store/user_stats.h"
#include "support/faulty_file_system.h"
#include "support/store_fixture.h"

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;
using testsupport::StoreHost;

Pairs ListEntries() {
  Pairs pairs;
  const core::ProgramState& s = core::State();
  for (int p = 1; p <= s.UserCount; ++p) pairs.emplace_back(s.UserList[p].name, s.UserList[p].fileNumber);
  return pairs;
}

Pairs ConfEntries(const std::vector<core::ConfEntry>& table, int count) {
  Pairs pairs;
  for (int e = 1; e <= count; ++e) pairs.emplace_back(table[e].label, table[e].count);
  return pairs;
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
      {"binary bytes", std::string("\"\x01\xff\x00\",\"001\"\r\n\"B\",\"002\"\r\n", 21),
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
    store::LoadUserList();
    store::LoadGlobalConf();
    store::LoadUserStats("PELTRANO.001");
    const core::ProgramState& s = core::State();
    EXPECT_EQ(ListEntries(), c.entries) << c.what;
    EXPECT_EQ(ConfEntries(s.GlobalConf, s.GlobalConfCount), c.entries) << c.what;
    EXPECT_EQ(ConfEntries(s.UserConf, s.UserConfCount), c.entries) << c.what;
  }
}

TEST(PairFiles, AFileEndingInsideAnEntryIsFatalForTheListAndConferencesOnly) {
  const std::string truncated = "\"A\",\"001\"\r\n\"B\",";
  struct Case {
    const char* file;
    void (*load)();
    int location;
  } cases[] = {
      {"PELTRANO.LST", store::LoadUserList, 210},
      {"PELTRANO.CNF", store::LoadGlobalConf, 250},
  };
  for (const auto& c : cases) {
    StoreHost host;
    host.WriteFile(c.file, truncated);
    try {
      c.load();
      ADD_FAILURE() << c.file << " loaded";
    } catch (const core::FatalError& error) {
      EXPECT_EQ(error.errorNumber, 62) << c.file;
      EXPECT_EQ(error.location, c.location) << c.file;
    }
  }
  // A statistics file keeps the entries read completely.
  StoreHost host;
  host.WriteFile("PELTRANO.001", truncated);
  store::LoadUserStats("PELTRANO.001");
  EXPECT_EQ(ConfEntries(core::State().UserConf, core::State().UserConfCount), (Pairs{{"A", "001"}}));
  EXPECT_FALSE(core::State().FileOpGuard);
  EXPECT_FALSE(core::State().FileOpFailed);
}

TEST(PairFiles, AReadFailureIsFatalForTheListAndKeepsWhatWasReadOfStatistics) {
  StoreHost host;
  const std::string lines = "\"A\",\" 1\"\r\n\"B\",\" 2\"\r\n\"C\",\" 3\"\r\n";
  host.WriteFile("PELTRANO.LST", lines);
  host.WriteFile("PELTRANO.001", lines);
  auto* files = testsupport::FaultyFileSystem::Install();
  files->Fail(testsupport::FaultyFileSystem::Op::kRead, "PELTRANO.LST", 57, 14);
  files->Fail(testsupport::FaultyFileSystem::Op::kRead, "PELTRANO.001", 57, 14);
  try {
    store::LoadUserList();
    ADD_FAILURE() << "the failure was taken for the end of the file";
  } catch (const core::FatalError& error) {
    EXPECT_EQ(error.errorNumber, 57);
    EXPECT_EQ(error.location, 210);
  }
  store::LoadUserStats("PELTRANO.001");
  EXPECT_EQ(core::State().UserConfCount, 1);
}

TEST(PairFiles, TenThousandLinesFillTheTablesAndNothingMore) {
  StoreHost host(20, 40, 40);
  std::string lines;
  for (int i = 1; i <= 10000; ++i) lines += "\"N" + std::to_string(i) + "\",\"" + core::ThreeDigits(i % 1000) + "\"\r\n";
  host.WriteFile("PELTRANO.LST", lines);
  host.WriteFile("PELTRANO.CNF", lines);
  host.WriteFile("PELTRANO.001", lines);
  store::LoadUserList();
  store::LoadGlobalConf();
  store::LoadUserStats("PELTRANO.001");
  const core::ProgramState& s = core::State();
  EXPECT_EQ(s.UserCount, 20);
  EXPECT_EQ(s.UserList[20].name, "N20");
  EXPECT_EQ(s.GlobalConfCount, 40);
  EXPECT_EQ(s.UserConfCount, 40);
  EXPECT_EQ(s.UserConf[40].label, "N40");
  EXPECT_EQ(host.ReadFile("PELTRANO.LST"), lines);  // left as it was until the next save
}

TEST(PairFiles, ACountKeepsItsBlankThroughALoadAndASave) {
  StoreHost host;
  host.WriteFile("PELTRANO.CNF", "\"MAIN BOARD\",\" 5\"\r\n\"SALES, EAST\",\" 12\"\r\n");
  store::LoadGlobalConf();
  EXPECT_EQ(core::State().GlobalConf[1].count, " 5");
  EXPECT_EQ(core::CountValue(core::State().GlobalConf[1].count), 5);
  core::State().GlobalConf[1].count = core::CountText(6);
  store::SaveGlobalConf();
  EXPECT_EQ(host.ReadFile("PELTRANO.CNF"), "\"MAIN BOARD\",\" 6\"\r\n\"SALES, EAST\",\" 12\"\r\n");
}

TEST(PairFiles, ATextWithADoubleQuoteIsWrittenSoThatTheLineStillReadsAsTwoFields) {
  struct Case {
    const char* text;
    const char* field;
  } cases[] = {
      {"MAIN", "\"MAIN\""},
      {"SAY \"HI\"", "SAY \"HI\""},         // reads back the same unquoted
      {"\"Q\" BOARD", "\"'Q' BOARD\""},    // would not: quotes become apostrophes
      {"A\"B, C", "\"A'B, C\""},
  };
  for (const auto& c : cases) EXPECT_EQ(store::FieldText(c.text), c.field) << c.text;

  StoreHost host;
  core::State().GlobalConf[1] = {"SAY \"HI\"", " 3"};
  core::State().GlobalConfCount = 1;
  store::SaveGlobalConf();
  store::LoadGlobalConf();
  EXPECT_EQ(core::State().GlobalConf[1].label, "SAY \"HI\"");
  EXPECT_EQ(core::State().GlobalConf[1].count, " 3");
}

}  // namespace
