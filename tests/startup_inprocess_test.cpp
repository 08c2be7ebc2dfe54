// What PCBOARD.DAT gives the run: the caller log and its layout.
#include <gtest/gtest.h>

#include <variant>

#include "stats/pcboard_config.h"
#include "support/fake_host.h"
#include "support/pcboard_dat.h"

namespace {

using testsupport::PcboardDat;

// What the PCBOARD.DAT given tells the run.
stats::PcbConfig ReadConfig(testsupport::FakeHost& host, const std::string& pcboardDat) {
  host.WriteFile("PCBOARD.DAT", pcboardDat);
  std::variant<stats::PcbConfig, stats::PcbConfigFailure> read = stats::ReadPcbConfig(host, "PCBOARD.DAT");
  const auto* config = std::get_if<stats::PcbConfig>(&read);
  EXPECT_NE(config, nullptr);
  return config ? *config : stats::PcbConfig{};
}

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
    stats::PcbConfig run = ReadConfig(host, PcboardDat({{30, "C:\\PCB\\CALLER"}, {90, c.line90}, {91, c.line91}}));
    EXPECT_EQ(run.callerLogPath, c.callerLog) << c.what;
    EXPECT_EQ(run.altLogLayout, c.alternate) << c.what;
  }
}

TEST(PcbConfig, FiftyLinesAndACommaAmongTheFirst29) {
  struct Case {
    std::map<int, std::string> lines;
    const char* callerLog;
  } cases[] = {
      {{{29, "LINE29"}, {30, "LINE30"}}, "LINE30"},
      {{{4, "a,b"}, {29, "LINE29"}, {30, "LINE30"}}, "LINE29"},
      {{{29, "LINE29,AFTER COMMA"}, {30, "LINE30"}}, "AFTER COMMA"},
  };
  for (const auto& c : cases) {
    testsupport::FakeHost host;
    stats::PcbConfig run = ReadConfig(host, PcboardDat(c.lines, 50));
    EXPECT_EQ(run.callerLogPath, c.callerLog);
    EXPECT_FALSE(run.altLogLayout);
  }
}

TEST(PcbConfig, OverLongLinesAreReadIn255CharacterItems) {
  testsupport::FakeHost host;
  // Three items of 255, 255 and 90 characters.
  stats::PcbConfig run = ReadConfig(host, PcboardDat({{1, std::string(600, 'y')}, {28, "THIRTIETH"}}));
  EXPECT_EQ(run.callerLogPath, "THIRTIETH");
}

}  // namespace
