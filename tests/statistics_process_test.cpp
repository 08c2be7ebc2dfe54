// The statistics run as the whole program, headless under faketime.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/process.h"
#include "support/run_fixture.h"

namespace {

using testsupport::RunPeltrano;
using testsupport::TempDir;

const std::string kDone = "Done!  See PELTRANO.RPT for statistics.\n";

std::string SourceFile(const std::string& name) {
  std::ifstream in(std::string(PELTRANO_SOURCE_DIR) + "/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The sample BBS of examples/bbs: PCBOARD.DAT names C:\PCB\CALLER, and
// the statistics start on the day of its first call.
void CopySampleBbs(const TempDir& dir) {
  for (const char* name : {"PCB/PCBOARD.DAT", "PCB/CALLER", "PELTRANO.DAT", "PELTRANO.LST"})
    dir.Write(name, SourceFile(std::string("examples/bbs/") + name));
}

TEST(StatisticsProcess, TheSampleBbsGivesItsReportAndEndsWithDone) {
  TempDir dir;
  CopySampleBbs(dir);
  auto result = RunPeltrano(dir.path(), {"/F=C:\\PCB\\PCBOARD.DAT"});
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_EQ(result.out, kDone);
  // JOHN DOE calls twice (once as "john doe"), MARY SMITH twice; PETER PAN
  // and SYSOP are not monitored.
  EXPECT_EQ(dir.Read("PELTRANO.001"), "\"FIDONET\",\" 2\"\r\n\"MAIN BOARD\",\" 2\"\r\n\"INTELEC\",\" 1\"\r\n");
  EXPECT_EQ(dir.Read("PELTRANO.002"), "\"INTELEC\",\" 1\"\r\n\"FIDONET\",\" 2\"\r\n\"RIME\",\" 2\"\r\n");
  EXPECT_EQ(dir.Read("PELTRANO.CNF"),
            "\"FIDONET\",\" 4\"\r\n\"MAIN BOARD\",\" 2\"\r\n\"INTELEC\",\" 2\"\r\n\"RIME\",\" 2\"\r\n");
  std::string report = dir.Read("PELTRANO.RPT");
  EXPECT_NE(report.find(" 2 )  MARY SMITH\r\n \r\n      Messages left:    2    Conf: FIDONET\r\n"
                        "      Messages left:    2    Conf: RIME\r\n      Messages left:    1    Conf: INTELEC\r\n"),
            std::string::npos);
  EXPECT_NE(report.find(std::string(26, ' ') + "From 12-20-2026 to 12-22-2026\r\n" + std::string(28, ' ') +
                        "Statistics over 2 days.\r\n"),
            std::string::npos);
  EXPECT_FALSE(dir.Exists("PELTRANO.ERR"));
  for (const std::string& name : dir.Names()) EXPECT_FALSE(name.ends_with(".tmp")) << name;
}

TEST(StatisticsProcess, AHundredThousandLinesAndCountsAbove32767PrintInFull) {
  TempDir dir;
  CopySampleBbs(dir);
  dir.Write("PELTRANO.DAT", "11-25-2026\r\n 0 \r\n 0 \r\n 0 \r\n");
  std::string log = testsupport::LogOf({testsupport::CallerLine("MARY SMITH")});
  const std::string message = testsupport::LogOf({testsupport::MessageLine("RIME")});
  for (int line = 1; line < 100000; ++line) log += message;
  dir.Write("PCB/CALLER", log);
  auto result = RunPeltrano(dir.path(), {"/F=C:\\PCB\\PCBOARD.DAT"});
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_EQ(result.out, kDone);
  EXPECT_EQ(dir.Read("PELTRANO.002"), "\"RIME\",\" 99999\"\r\n");
  EXPECT_EQ(dir.Read("PELTRANO.CNF"), "\"RIME\",\" 99999\"\r\n");
  std::string report = dir.Read("PELTRANO.RPT");
  EXPECT_NE(report.find("Statistics over 27 days."), std::string::npos);
  EXPECT_NE(report.find("      Messages left: %99999    Conf: RIME\r\n"), std::string::npos);
  EXPECT_NE(report.find("      Total messages left in all conferences: 99999 \r\n"), std::string::npos);
}

TEST(StatisticsProcess, AnUnavailableCallerLogEndsWithItsMessage) {
  TempDir dir;
  CopySampleBbs(dir);
  std::filesystem::remove(dir.path() + "/PCB/CALLER");
  auto result = RunPeltrano(dir.path(), {"/F=C:\\PCB\\PCBOARD.DAT"});
  EXPECT_EQ(result.exitStatus, 1);
  // The DOS line, then where the name was looked for and why it was not found.
  EXPECT_EQ(result.err,
            "C:\\PCB\\CALLER Unavailable.  Program aborted. [Could be LOCKED].\n"
            "peltrano: C:\\PCB\\CALLER: No such file or directory (looked for under " +
                dir.path() + "/PCB and each folder above it; --drive=C=FOLDER says where drive C: is)\n");
  EXPECT_EQ(result.out, "");
  EXPECT_FALSE(dir.Exists("PELTRANO.RPT"));
  EXPECT_FALSE(dir.Exists("PELTRANO.ERR"));
}

TEST(StatisticsProcess, AFatalFailureLeavesTheEntryAndNoDone) {
  TempDir dir;
  CopySampleBbs(dir);
  std::filesystem::create_directory(dir.path() + "/PELTRANO.RPT");  // the report cannot be written
  auto result = RunPeltrano(dir.path(), {"/F=C:\\PCB\\PCBOARD.DAT"});
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(result.err, "Program Aborted; See PELTRANO.ERR for details.\npeltrano: " + dir.path() +
                            "/PELTRANO.RPT: Is a directory\n");
  EXPECT_EQ(result.out, "");
  EXPECT_NE(dir.Read("PELTRANO.ERR")
                .find("at Program Line 410 on 12-22-2026 at 03:14:15\r\n"
                      "Choked at line 37 in C:\\PCB\\CALLER\r\n"),
            std::string::npos);
  EXPECT_FALSE(dir.Exists("PELTRANO.CNF"));
  // The run is one change: no statistics file was saved either (the DOS
  // program saved them as each call ended, and the next run counted those
  // calls again).
  EXPECT_FALSE(dir.Exists("PELTRANO.001"));
}

}  // namespace
