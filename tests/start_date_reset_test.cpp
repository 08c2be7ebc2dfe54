#include <gtest/gtest.h>

#include "core/error_trap.h"
#include "menu/start_date_reset_screen.h"
#include "platform/host.h"
#include "support/faulty_file_system.h"
#include "support/results.h"
#include "support/store_fixture.h"

namespace {

std::string StatusText(const platform::Host& host) {
  std::string text;
  for (int column = 2; column <= 79; ++column)
    text += static_cast<char>(platform::VideoBuffer::CharacterOf(host.video().Get(23, column)));
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// Records what the status line showed at each pause and whenever a key
// was read, so that texts later overwritten can still be checked.
struct StatusRecorder {
  explicit StatusRecorder(const platform::Host& screen) : host(screen) {}
  const platform::Host& host;
  std::vector<std::string> atPauses;
  std::vector<std::string> atKeys;
};

class RecordingPauser : public platform::Pauser {
 public:
  RecordingPauser(StatusRecorder& recorder, std::vector<int>& pauses) : recorder_(recorder), pauses_(pauses) {}
  void PauseSeconds(int seconds) override {
    pauses_.push_back(seconds);
    recorder_.atPauses.push_back(StatusText(recorder_.host));
  }

 private:
  StatusRecorder& recorder_;
  std::vector<int>& pauses_;
};

class RecordingKeys : public testsupport::ScriptedKeys {
 public:
  explicit RecordingKeys(StatusRecorder& recorder) : recorder_(recorder) {}
  std::optional<platform::Key> ReadKey() override {
    recorder_.atKeys.push_back(StatusText(recorder_.host));
    return ScriptedKeys::ReadKey();
  }

 private:
  StatusRecorder& recorder_;
};

struct ResetHost : testsupport::StoreHost {
  StatusRecorder recorder{machine};
  std::vector<int> pauses;
  RecordingKeys* typed;

  bool inTheMenu;
  explicit ResetHost(bool menuMode) {
    auto& services = machine.services();
    services.pauser = std::make_unique<RecordingPauser>(recorder, pauses);
    auto keysOwner = std::make_unique<RecordingKeys>(recorder);
    typed = keysOwner.get();
    services.keys = std::move(keysOwner);
    inTheMenu = menuMode;
    run.startDateFile.startDate = "01-01-2026";
    SetUsers({{"ANN", "001"}, {"**", "002"}, {"CARL", "003"}});
    run.conferenceTotals.Append({"MAIN", 9, {}});
    for (const char* name : {"PELTRANO.001", "PELTRANO.002", "PELTRANO.003", "PELTRANO.CNF"})
      WriteFile(name, "\"MAIN\",\" 3\"\r\n");
    WriteFile("PELTRANO.LST", "\"ANN\",\"001\"\r\n\"**\",\"002\"\r\n\"CARL\",\"003\"\r\n");
  }
};

// The reset on the folder held, its tables the host's; they are the
// host's again afterwards, as the reset left them.
core::Status ResetIn(ResetHost& host, store::DataFolder& folder) {
  folder.tables() = host.run;
  core::Status reset = menu::ResetStartDateOnStatusLine(host.machine, folder, host.inTheMenu);
  static_cast<store::FolderTables&>(host.run) = folder.tables();
  return reset;
}

// A reset on its own, as the menu makes it: one change, put in place at once.
core::Status Reset(ResetHost& host) {
  core::Result<store::DataFolder> folder = store::DataFolder::Take(host.machine, {});
  if (!folder.ok()) return folder.status();
  folder->Release();  // as the menu runs
  return ResetIn(host, *folder);
}

const char* kPrompt = "Enter Start Date <MM-DD-YEAR> ? ";
const char* kTooShort = "Not enough characters!  Must be in the format MM-DD-YEAR";
const char* kFinal = "Writing new Date file ..Done!  Deleting user stats ..Done!";

TEST(ResetStartDate, WithoutTheMenuTakesTodayWaitsForNothingAndErasesTheStatistics) {
  ResetHost host(false);
  testsupport::ExpectOk(Reset(host));  // the key script is empty: any wait would fail
  const store::FolderTables& s = host.run;
  EXPECT_EQ(s.startDateFile.startDate, "12-22-2026");
  EXPECT_EQ(host.ReadFile("PELTRANO.DAT"), "12-22-2026\r\n 20 \r\n 40 \r\n 40 \r\n");
  for (const char* name : {"PELTRANO.001", "PELTRANO.002", "PELTRANO.003", "PELTRANO.CNF"})
    EXPECT_FALSE(host.Exists(name)) << name;
  EXPECT_EQ(host.ReadFile("PELTRANO.LST"), "\"ANN\",\"001\"\r\n\"**\",\"002\"\r\n\"CARL\",\"003\"\r\n");
  EXPECT_EQ(s.conferenceTotals.size(), 0);
  EXPECT_EQ(s.users.size(), 3);
  EXPECT_TRUE(host.pauses.empty());
  EXPECT_EQ(host.bell->beeps, 0);
  EXPECT_EQ(StatusText(host.machine), kFinal);
  EXPECT_EQ(host.machine.console().Row(), 24);
}

// With /S the statistics run that follows commits the reset with its own
// change: until then nothing on the disk has changed.
TEST(ResetStartDate, BeforeTheRunThatFollowsItChangesNothingOnTheDisk) {
  ResetHost host(false);
  host.WriteFile("PELTRANO.POS", "counted\r\n");
  host.WriteFile("PELTRANO.HST", "months\r\n");
  core::Result<store::DataFolder> folder = store::DataFolder::Take(host.machine, {});
  ASSERT_TRUE(folder.ok());
  testsupport::ExpectOk(ResetIn(host, *folder));
  EXPECT_EQ(StatusText(host.machine), kFinal);
  for (const char* name : {"PELTRANO.001", "PELTRANO.003", "PELTRANO.CNF", "PELTRANO.POS"})
    EXPECT_TRUE(host.Exists(name)) << name;
  EXPECT_FALSE(host.Exists("PELTRANO.DAT"));
  testsupport::ExpectOk(folder->Commit());
  for (const char* name : {"PELTRANO.001", "PELTRANO.003", "PELTRANO.CNF", "PELTRANO.POS"})
    EXPECT_FALSE(host.Exists(name)) << name;
  EXPECT_EQ(host.ReadFile("PELTRANO.DAT"), "12-22-2026\r\n 20 \r\n 40 \r\n 40 \r\n");
  // The history is not the statistics: the reset (/S, the menu's) keeps it.
  EXPECT_EQ(host.ReadFile("PELTRANO.HST"), "months\r\n");
}

// Every reply must be a real MM-DD-YYYY date (empty: today): neither any 10
// characters nor any second reply is taken as the start date.
TEST(ResetStartDate, InTheMenuOnlyARealDateOrAnEmptyReplyIsTaken) {
  struct Case {
    const char* typed;  // the replies, each ended by Enter
    const char* date;
    int refused;  // replies answered with the message and the prompt again
  } cases[] = {
      {"03-15-2027\r", "03-15-2027", 0},
      {"\r", "12-22-2026", 0},                        // empty: today
      {"abcdefghij\r03-15-2027\r", "03-15-2027", 1},  // ten characters are no date
      {"2026-12-01\r12-01-2026\r", "12-01-2026", 1},
      {"3-15-27\r3-15-27\r\r", "12-22-2026", 2},  // no second reply is taken as typed
      {"12-22-99\r13-01-2027\r12-32-2026\r00-10-2026\r02-29-2027\r02-29-2028\r", "02-29-2028", 5},
      {"03-15-20278\r3/15/2027 x\r\r", "12-22-2026", 2},
  };
  for (const auto& c : cases) {
    ResetHost host(true);
    host.typed->Type(c.typed);
    testsupport::ExpectOk(Reset(host));
    EXPECT_EQ(host.run.startDateFile.startDate, c.date) << c.typed;
    EXPECT_TRUE(host.typed->keys.empty()) << c.typed;
    EXPECT_EQ(host.ReadFile("PELTRANO.DAT"), std::string(c.date) + "\r\n 20 \r\n 40 \r\n 40 \r\n");
    EXPECT_EQ(StatusText(host.machine), kFinal) << c.typed;
    EXPECT_EQ(host.pauses, std::vector<int>(static_cast<std::size_t>(c.refused), 2)) << c.typed;
    EXPECT_EQ(host.bell->beeps, c.refused) << c.typed;
    EXPECT_EQ(host.recorder.atPauses, std::vector<std::string>(static_cast<std::size_t>(c.refused), kTooShort))
        << c.typed;
    EXPECT_FALSE(host.Exists("PELTRANO.CNF"));
  }
}

TEST(ResetStartDate, PromptsAtColumnTwoAndAgainOnAClearedLine) {
  ResetHost host(true);
  host.typed->Type("12\r1\r\r");
  testsupport::ExpectOk(Reset(host));
  const auto& atKeys = host.recorder.atKeys;
  ASSERT_EQ(atKeys.size(), 6u);
  const std::string prompt = std::string(kPrompt).substr(0, 31);  // its blank is trimmed here
  EXPECT_EQ(atKeys[0], prompt);
  EXPECT_EQ(atKeys[2], prompt + " 12");
  EXPECT_EQ(atKeys[3], prompt);  // the line was cleared before the second prompt
  EXPECT_EQ(atKeys[4], prompt + " 1");
}

TEST(ResetStartDate, AFailedWriteOfTheDateFileIsFatalAndKeepsIt) {
  ResetHost host(false);
  host.WriteFile("PELTRANO.DAT", "01-01-2026\r\n 0 \r\n 0 \r\n 0 \r\n");
  auto* files = testsupport::FaultyFileSystem::Install(host);
  files->Fail(testsupport::FaultyFileSystem::Op::kWrite, "PELTRANO.DAT", 61, 4);
  core::Failure failure = testsupport::FailureOf(Reset(host));
  EXPECT_EQ(failure.errorNumber, 61);
  EXPECT_EQ(failure.location, 270);
  EXPECT_EQ(host.ReadFile("PELTRANO.DAT"), "01-01-2026\r\n 0 \r\n 0 \r\n 0 \r\n");
  EXPECT_TRUE(host.Exists("PELTRANO.001"));
}

}  // namespace
