// Start-up as a whole program: the help screen, the usage line, PCBOARD.DAT
// and PELTRANO.DAT, and the error log, run as the built binary.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/version.h"
#include "support/process.h"

namespace {

using testsupport::RunPeltrano;
using testsupport::TempDir;

const std::string kHelpText =
    "\n"
    "Peltrano v1.0 Quick Help\n"
    "------------------------\n"
    "\n"
    "USAGE:  PELTRANO /F=d:\\path\\PCBOARD.DAT [/M /Help /S]\n"
    "\n"
    "/F = Full drive, path and name of PCBoard.Dat file\n"
    "/M = Go to command menu, otherwise go ahead and produce stats\n"
    "/H = Display this Help Screen\n"
    "/S = Set Start date and erase any existing user and global stat files\n"
    "\n"
    "\n";
const std::string kUsage = "USAGE:  PELTRANO /F=d:\\path\\PCBOARD.DAT [/M /Help /S]\n";
const std::string kTryHelp = "Try 'peltrano --help' for more information.\n";

// A PCBOARD.DAT of `count` lines whose line 30 names the caller log.
std::string PcbDat(int count, const std::string& line30 = "CALLER", const std::string& line90 = "0",
                   const std::string& line91 = "") {
  std::string text;
  for (int line = 1; line <= count; ++line) {
    std::string value = line == 30 ? line30 : line == 90 ? line90 : line == 91 ? line91 : "x";
    text += value + "\r\n";
  }
  return text;
}

TEST(StartUpProcess, HelpWinsOverEverythingAndTouchesNothing) {
  for (std::vector<std::string> arguments :
       {std::vector<std::string>{"/HELP", "/F=X"}, {"/h"}, {"/M", "/S", "/Help"}, {"--help", "/H"}}) {
    TempDir dir;
    auto result = RunPeltrano(dir.path(), arguments);
    EXPECT_EQ(result.out, kHelpText) << arguments[0];
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_TRUE(dir.Names().empty());
  }
}

TEST(StartUpProcess, GnuHelpListsEverySwitchTheExitStatusesAndWhereToReportBugs) {
  for (const char* argument : {"--help", "-h"}) {
    TempDir dir;
    auto result = RunPeltrano(dir.path(), {"/F=X", argument});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_TRUE(result.out.starts_with("Usage: peltrano /F=PCBOARD.DAT")) << result.out;
    for (const char* line : {"\n  /F=PATH ",
                             "\n  /M ",
                             "\n  /S ",
                             "\n  /I ",
                             "\n  -C DIR ",
                             "\n  --json=FILE ",
                             "\n  --csv=FILE ",
                             "\n  --html=FILE ",
                             "\n  /E ",
                             "\n  --csv-history=FILE ",
                             "\n  /H, /Help ",
                             "\n  -h, --help ",
                             "\n  -V, --version ",
                             "\n  --drive=L=DIR ",
                             "\n  --strict ",
                             "\n  --report-only ",
                             "\n  3 ",
                             "Give /I to every scheduled run",
                             "every\nrun in it counts with /I",
                             "end the wait at once",
                             "\nExit status:\n",
                             "\n  0 ",
                             "\n  1 ",
                             "\n  2 ",
                             "\n  128+N ",
                             "man peltrano",
                             "/usr/share/doc/peltrano",
                             "\nReport bugs to: "})
      EXPECT_NE(result.out.find(line), std::string::npos) << line;
    for (std::size_t start = 0, end; (end = result.out.find('\n', start)) != std::string::npos; start = end + 1)
      EXPECT_LE(end - start, 79u) << result.out.substr(start, end - start);
    EXPECT_TRUE(dir.Names().empty());
  }
}

TEST(StartUpProcess, WithoutFShowsOnlyTheUsageLine) {
  TempDir dir;
  auto result = RunPeltrano(dir.path(), {"/M", "/S"});
  // A failure: on standard error, nothing on standard output.
  EXPECT_EQ(result.err, kUsage + kTryHelp);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.exitStatus, 2);
  EXPECT_TRUE(dir.Names().empty());
}

TEST(StartUpProcess, AnEmptyFIsAUsageError) {
  for (std::vector<std::string> arguments : {std::vector<std::string>{"/F="}, {"/F=", "/F=PCBOARD.DAT"}}) {
    TempDir dir;
    auto result = RunPeltrano(dir.path(), arguments);
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.err, "peltrano: /F= needs the path of PCBOARD.DAT\n" + kUsage + kTryHelp);
    EXPECT_TRUE(dir.Names().empty());
  }
}

TEST(StartUpProcess, StrayArgumentsAreRefusedBeforeAnyFileIsTouched) {
  // A stray path once read as /S erased every statistics file.
  for (std::vector<std::string> arguments : {std::vector<std::string>{"/F=PCBOARD.DAT", "/srv/bbs/c/PCB/CALLER"},
                                             {"/F=PCBOARD.DAT", "/X"},
                                             {"/F=PCBOARD.DAT", "--bogus"},
                                             {"/home/bbs", "/F=PCBOARD.DAT"}}) {
    TempDir dir;
    dir.Write("PCBOARD.DAT", PcbDat(95));
    dir.Write("PELTRANO.001", "\"FIDONET\",\" 5\"\r\n");
    auto result = RunPeltrano(dir.path(), arguments);
    EXPECT_EQ(result.exitStatus, 2) << arguments[1];
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find(arguments[0] == "/home/bbs" ? "'/home/bbs'" : "'" + arguments[1] + "'"),
              std::string::npos)
        << result.err;
    EXPECT_TRUE(result.err.ends_with(kUsage + kTryHelp)) << result.err;
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"PCBOARD.DAT", "PELTRANO.001"}));
  }
}

// --drive, --report-only and --strict are refused as every other slip of
// the command line is: before any file is read or written.
TEST(StartUpProcess, DriveReportOnlyAndStrictRefusalsTouchNothing) {
  TempDir dir;
  dir.Write("PCBOARD.DAT", PcbDat(95));
  dir.Write("PELTRANO.001", "\"FIDONET\",\" 5\"\r\n");
  dir.Write("D/readme", "drive D:");
  struct Case {
    std::vector<std::string> arguments;
    std::string refusal;
  } cases[] = {
      {{"--drive=D=" + dir.path() + "/NOSUCH"}, "--drive=D=" + dir.path() + "/NOSUCH names no folder"},
      {{"--drive", "e=D/readme"}, "--drive=E=D/readme names no folder"},
      {{"--drive=D=D", "--drive=d=" + dir.path() + "/D"}, "--drive gives drive D: twice"},
      {{"--drive=D:=D"}, "--drive 'D:=D' is not LETTER=FOLDER (for instance --drive=D=/srv/bbs/d)"},
      {{"--report-only", "/S"},
       "--report-only cannot be used with /S: it writes the report from the stored counts and changes nothing else"},
      {{"/I", "--report-only"},
       "--report-only cannot be used with /I: it writes the report from the stored counts and changes nothing else"},
      {{"--strict", "--report-only"}, "--strict cannot be used with --report-only, which counts nothing"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = {"/F=PCBOARD.DAT"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    auto result = RunPeltrano(dir.path(), arguments);
    EXPECT_EQ(result.exitStatus, 2) << c.refusal;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "peltrano: " + c.refusal + "\n" + kUsage + kTryHelp);
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"D", "D/readme", "PCBOARD.DAT", "PELTRANO.001"}));
    EXPECT_EQ(dir.Read("PELTRANO.001"), "\"FIDONET\",\" 5\"\r\n");
  }
}

TEST(StartUpProcess, DashCWorksInTheGivenDataFolder) {
  TempDir dir;
  // Relative names are taken from the data folder, as after a cd into it.
  dir.Write("bbs/PCBOARD.DAT", PcbDat(95, dir.path() + "/bbs/CALLER"));
  dir.Write("bbs/CALLER", "");
  dir.Write("data/.keep", "");
  auto result = RunPeltrano(dir.path(), {"-C", dir.path() + "/data", "/F=" + dir.path() + "/bbs/PCBOARD.DAT"});
  EXPECT_EQ(result.exitStatus, 0) << result.out << result.err;
  EXPECT_TRUE(dir.Exists("data/PELTRANO.RPT"));
  EXPECT_FALSE(dir.Exists("PELTRANO.RPT"));

  auto missing = RunPeltrano(dir.path(), {"-C", "nowhere", "/F=bbs/PCBOARD.DAT"});
  EXPECT_EQ(missing.exitStatus, 1);
  EXPECT_EQ(missing.err, "peltrano: cannot work in the folder nowhere: No such file or directory\n");
}

TEST(StartUpProcess, VersionIsShownOnStandardOutput) {
  TempDir dir;
  for (const char* argument : {"--version", "-V"}) {
    auto result = RunPeltrano(dir.path(), {argument});
    EXPECT_EQ(result.out, "peltrano " PELTRANO_VERSION
                          "\nCopyright (c) 2026 The Peltrano project\n"
                          "License MIT: <https://opensource.org/licenses/MIT>.\n"
                          "This is free software: you are free to change and redistribute it.\n"
                          "There is NO WARRANTY, to the extent permitted by law.\n");
    EXPECT_EQ(result.exitStatus, 0);
  }
  EXPECT_TRUE(dir.Names().empty());
}

TEST(StartUpProcess, HostPathsInFAreNeverReadAsSwitches) {
  for (const char* path : {"/home/x/PCBOARD.DAT", "/mnt/x/PCBOARD.DAT", "/srv/x/PCBOARD.DAT"}) {
    TempDir dir;
    auto result = RunPeltrano(dir.path(), {std::string("/F=") + path});
    // The path is shown as typed.
    EXPECT_EQ(result.err, "ERROR:  Unable to Open " + std::string(path) + "!  Program aborted.\npeltrano: " + path +
                              ": No such file or directory\n");
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_TRUE(dir.Names().empty()) << path;
  }
}

TEST(StartUpProcess, UnopenablePcbDatEndsWithItsMessage) {
  TempDir dir;
  dir.Write("SUB/readme", "a folder, not a file");
  struct Case {
    const char* argument;
    std::string hostLine;
  } cases[] = {
      {"/F=NOSUCH.DAT", dir.path() + "/NOSUCH.DAT: No such file or directory"},
      {"/F=SUB", dir.path() + "/SUB: Is a directory"},
      {"/F=C:\\PCB\\PCBOARD.DAT", "C:\\PCB\\PCBOARD.DAT: No such file or directory (looked for under " + dir.path() +
                                      " and each folder above it; --drive=C=FOLDER says where drive C: is)"},
      // No drive: a file of that name here, with no hint of a --drive=1 that
      // the command line would refuse.
      {"/F=1:X", dir.path() + "/1:X: No such file or directory"},
  };
  for (const auto& [argument, hostLine] : cases) {
    auto result = RunPeltrano(dir.path(), {argument});
    std::string name = std::string(argument).substr(3);
    EXPECT_EQ(result.err, "ERROR:  Unable to Open " + name + "!  Program aborted.\npeltrano: " + hostLine + "\n")
        << argument;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.exitStatus, 1);
  }
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"SUB", "SUB/readme"}));
}

TEST(StartUpProcess, PcbDatWithoutCallerLogSaysTheFileIsLocked) {
  struct Case {
    const char* what;
    std::string content;
    std::string why;  // after the host path
  } cases[] = {
      {"29 lines", PcbDat(29), "holds 29 items; PCBOARD.DAT must hold at least 30 (item 30 names the caller log)"},
      {"empty", "", "holds 0 items; PCBOARD.DAT must hold at least 30 (item 30 names the caller log)"},
      {"empty line 30", PcbDat(40, ""), "item 30, the caller log's name, is empty"},
      {"one line, no line end", "just one item",
       "holds 1 item; PCBOARD.DAT must hold at least 30 (item 30 names the caller log)"},
      {"binary", std::string("\x00\x01\xff\x1a\r\x80", 6) + std::string(3000, '\x1a'),
       "holds 2 items; PCBOARD.DAT must hold at least 30 (item 30 names the caller log)"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    dir.Write("PCBOARD.DAT", c.content);
    auto result = RunPeltrano(dir.path(), {"/F=PCBOARD.DAT"});
    EXPECT_EQ(result.err,
              "A file is locked.  Try again later.\npeltrano: " + dir.path() + "/PCBOARD.DAT: " + c.why + "\n")
        << c.what;
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"PCBOARD.DAT"}) << c.what;
  }
}

TEST(StartUpProcess, CreatesPeltranoDatWithTodayAndThreeZeros) {
  TempDir dir;
  dir.Write("pcb/pcboard.dat", PcbDat(95));
  auto result = RunPeltrano(dir.path(), {"/f=pcb\\pcboard.dat"});
  EXPECT_EQ(dir.Read("PELTRANO.DAT"), "12-22-2026\r\n 0 \r\n 0 \r\n 0 \r\n");
  // A second start reads the zeros and leaves the file as it is.
  RunPeltrano(dir.path(), {"/f=pcb\\pcboard.dat"}, "2027-01-05 10:00:00");
  EXPECT_EQ(dir.Read("PELTRANO.DAT"), "12-22-2026\r\n 0 \r\n 0 \r\n 0 \r\n");
  EXPECT_FALSE(dir.Exists("PELTRANO.ERR"));
}

TEST(StartUpProcess, ShortPeltranoDatIsLoggedInTheErrorLog) {
  TempDir dir;
  dir.Write("PCBOARD.DAT", PcbDat(95, "C:\\PCB\\CALLER"));
  dir.Write("PELTRANO.DAT", "03-15-1990\r\n 20 \r\n");
  auto first = RunPeltrano(dir.path(), {"/F=PCBOARD.DAT"});
  EXPECT_EQ(first.err, "Program Aborted; See PELTRANO.ERR for details.\npeltrano: " + dir.path() +
                           "/PELTRANO.DAT: the file ends too early\n");
  EXPECT_EQ(first.out, "");
  EXPECT_EQ(first.exitStatus, 1);
  const std::string entry = std::string(59, '*') +
                            "\r\nPeltrano Error 62 at Program Line 120 on 12-22-2026 at 03:14:15\r\n"
                            "Choked at line 0 in C:\\PCB\\CALLER\r\n";
  EXPECT_EQ(dir.Read("PELTRANO.ERR"), entry);
  EXPECT_EQ(dir.Read("PELTRANO.DAT"), "03-15-1990\r\n 20 \r\n");

  RunPeltrano(dir.path(), {"/F=PCBOARD.DAT"}, "2026-12-23 04:05:06");
  const std::string second = std::string(59, '*') +
                             "\r\nPeltrano Error 62 at Program Line 120 on 12-23-2026 at 04:05:06\r\n"
                             "Choked at line 0 in C:\\PCB\\CALLER\r\n";
  EXPECT_EQ(dir.Read("PELTRANO.ERR"), entry + second);
}

TEST(StartUpProcess, BadLimitsAreFatalWithTheirErrorNumbers) {
  struct Case {
    const char* dat;
    const char* errorLine;
  } cases[] = {
      {"01-01-2026\r\n-5\r\n0\r\n0\r\n", "Peltrano Error 9 at Program Line 130 on"},
      {"01-01-2026\r\n0\r\n40000\r\n0\r\n", "Peltrano Error 6 at Program Line 120 on"},
      {"", "Peltrano Error 62 at Program Line 120 on"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    dir.Write("PCBOARD.DAT", PcbDat(95));
    dir.Write("PELTRANO.DAT", c.dat);
    auto result = RunPeltrano(dir.path(), {"/F=PCBOARD.DAT"});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_NE(dir.Read("PELTRANO.ERR").find(c.errorLine), std::string::npos) << c.dat;
    EXPECT_EQ(dir.Read("PELTRANO.DAT"), c.dat);
  }
}

TEST(StartUpProcess, UnwritableErrorLogGoesToStandardError) {
  TempDir dir;
  dir.Write("PCBOARD.DAT", PcbDat(95));
  dir.Write("PELTRANO.DAT", "01-01-2026\r\n");
  dir.Write("PELTRANO.ERR/blocker", "");  // a folder where the log would be
  auto result = RunPeltrano(dir.path(), {"/F=PCBOARD.DAT"});
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_NE(result.err.find("Peltrano Error 62 at Program Line 120"), std::string::npos);
  // The last line says where the entry went instead.
  EXPECT_EQ(result.err.find("See PELTRANO.ERR"), std::string::npos) << result.err;
  EXPECT_TRUE(result.err.ends_with("peltrano: " + dir.path() +
                                   "/PELTRANO.ERR: Is a directory\n"
                                   "peltrano: " +
                                   dir.path() +
                                   "/PELTRANO.DAT: the file ends too early\n"
                                   "Program Aborted; PELTRANO.ERR could not be written: its entry is on standard "
                                   "error, above.\n"))
      << result.err;
  EXPECT_EQ(result.out, "");
}

TEST(StartUpProcess, MenuWithoutTerminalIsRefusedBeforeAnythingChanges) {
  TempDir dir;
  dir.Write("PCBOARD.DAT", PcbDat(95));
  auto result = RunPeltrano(dir.path(), {"/F=PCBOARD.DAT", "/M", "/S"});
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_NE(result.err.find("/M"), std::string::npos);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"PCBOARD.DAT"});
}

}  // namespace
