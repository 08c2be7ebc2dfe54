// Start-up in-process: what PCBOARD.DAT and PELTRANO.DAT put into the state.
#include <gtest/gtest.h>

#include "core/startup.h"
#include "core/state.h"
#include "support/fake_host.h"

namespace {

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

std::vector<std::string> PcbLines(int count) { return std::vector<std::string>(count, "x"); }

TEST(PcbConfig, CallerLogFromLine30AndTheAlternateLayout) {
  struct Case {
    const char* what;
    std::string line90;
    std::string line91;
    std::string callerLog;
    bool alternate;
  } cases[] = {
      {"plain", "0", "2", "C:\\PCB\\CALLER", false},
      {"-1 appends line 91", "-1", "2", "C:\\PCB\\CALLER2", true},
      {"leading blank counts", "   -1", "2", "C:\\PCB\\CALLER2", true},
      {"trailing blank does not", "-1 ", "2", "C:\\PCB\\CALLER", false},
  };
  for (const auto& c : cases) {
    testsupport::FakeHost host;
    auto lines = PcbLines(95);
    lines[29] = "C:\\PCB\\CALLER";
    lines[89] = c.line90;
    lines[90] = c.line91;
    host.WriteFile("PCBOARD.DAT", Lines(lines));
    core::RunProgram({"/F=PCBOARD.DAT"});
    EXPECT_EQ(core::State().CallerLogPath, c.callerLog) << c.what;
    EXPECT_EQ(core::State().AltLogLayout, c.alternate) << c.what;
  }
}

TEST(PcbConfig, FiftyLinesAndACommaAmongTheFirst29) {
  testsupport::FakeHost host;
  auto lines = PcbLines(50);
  lines[29] = "LINE30";
  lines[28] = "LINE29";
  host.WriteFile("PCBOARD.DAT", Lines(lines));
  core::RunProgram({"/F=PCBOARD.DAT"});
  EXPECT_EQ(core::State().CallerLogPath, "LINE30");
  EXPECT_FALSE(core::State().AltLogLayout);

  core::ResetProgramState();
  lines[3] = "a,b";
  host.WriteFile("PCBOARD.DAT", Lines(lines));
  core::RunProgram({"/F=PCBOARD.DAT"});
  EXPECT_EQ(core::State().CallerLogPath, "LINE29");

  core::ResetProgramState();
  lines[3] = "x";
  lines[28] = "LINE29,AFTER COMMA";
  host.WriteFile("PCBOARD.DAT", Lines(lines));
  core::RunProgram({"/F=PCBOARD.DAT"});
  EXPECT_EQ(core::State().CallerLogPath, "AFTER COMMA");
}

TEST(PcbConfig, OverLongLinesAreReadIn255CharacterItems) {
  testsupport::FakeHost host;
  auto lines = PcbLines(95);
  lines[0] = std::string(600, 'y');  // three items: 255, 255 and 90 characters
  lines[27] = "THIRTIETH";
  host.WriteFile("PCBOARD.DAT", Lines(lines));
  core::RunProgram({"/F=PCBOARD.DAT"});
  EXPECT_EQ(core::State().CallerLogPath, "THIRTIETH");
}

TEST(StartDateFile, LimitsReadAsZeroTakeTheirDefaultsInMemoryOnly) {
  struct Case {
    const char* dat;
    int users, userConfs, globalConfs;
  } cases[] = {
      {"03-15-1990\r\n 0 \r\n 35 \r\n 0 \r\n", 20, 35, 40},
      {"03-15-1990\r\n 2.6 \r\n 7 \r\n 1e1 \r\n", 3, 7, 10},
      {"03-15-1990\r\n 5000 \r\n 1 \r\n 1 \r\n", 5000, 1, 1},
  };
  for (const auto& c : cases) {
    testsupport::FakeHost host;
    auto lines = PcbLines(95);
    host.WriteFile("PCBOARD.DAT", Lines(lines));
    host.WriteFile("PELTRANO.DAT", c.dat);
    host.WriteFile("x", "");  // the caller log named by line 30: the run finishes
    EXPECT_EQ(core::RunProgram({"/F=PCBOARD.DAT"}), 0);
    const auto& s = core::State();
    EXPECT_EQ(s.StartDate, "03-15-1990");
    EXPECT_EQ(s.MaxUsers, c.users) << c.dat;
    EXPECT_EQ(s.MaxUserConfs, c.userConfs) << c.dat;
    EXPECT_EQ(s.MaxGlobalConfs, c.globalConfs) << c.dat;
    EXPECT_EQ(static_cast<int>(s.UserList.size()) - 1, std::min(c.users, 999));
    EXPECT_EQ(static_cast<int>(s.UserConf.size()) - 1, c.userConfs);
    EXPECT_EQ(static_cast<int>(s.GlobalConf.size()) - 1, c.globalConfs);
    EXPECT_EQ(host.ReadFile("PELTRANO.DAT"), c.dat);
  }
}

}  // namespace
