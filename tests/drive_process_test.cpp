// --drive=LETTER=FOLDER: where a DOS drive is, as the emulator maps it. The
// DOS names with that letter (item 30 of PCBOARD.DAT, the /F= value) are
// looked for there alone; a drive not placed is found as it always was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/small_bbs.h"

namespace {

using testsupport::CallerLine;
using testsupport::LogOf;
using testsupport::MessageLine;
using testsupport::TempDir;

// Drive C: in c/, with PCB/PCBOARD.DAT naming `callerLog` and the data
// folder c/peltrano; drive D: in d/, with the caller log LOGS/CALLER, in
// which JOHN DOE leaves a message in FIDONET.
struct TwoDrives {
  TempDir root;
  explicit TwoDrives(const std::string& callerLog = "D:\\LOGS\\CALLER") {
    root.Write("c/PCB/PCBOARD.DAT", testsupport::PcboardDat({{30, callerLog}, {90, "0"}}));
    root.Write("d/LOGS/CALLER", LogOf({CallerLine("JOHN DOE"), MessageLine("FIDONET")}));
    root.Write("c/peltrano/PELTRANO.DAT", "12-01-2026\r\n 0 \r\n 0 \r\n 0 \r\n");
    root.Write("c/peltrano/PELTRANO.LST", "\"JOHN DOE\",\"001\"\r\n");
  }
  std::string Path(const std::string& name) const { return root.path() + "/" + name; }
  testsupport::ProcessResult Run(std::vector<std::string> arguments) const {
    arguments.insert(arguments.begin(), "/F=" + Path("c/PCB/PCBOARD.DAT"));
    return testsupport::RunPeltrano(Path("c/peltrano"), arguments);
  }
};

TEST(DriveProcess, ItemThirtyOnAnotherDriveIsLookedForWhereDriveSays) {
  struct Case {
    const char* what;
    const char* callerLog;  // item 30
    bool sameNameUnderC;    // c/LOGS/CALLER, in which JOHN DOE leaves one in RIME
    bool placeD;            // --drive=D=<root>/d
    int exitStatus;
    const char* counted;   // PELTRANO.001 after the run; nullptr: none
    std::string hostLine;  // after "peltrano: D:\LOGS\CALLER: No such file or directory"
  } cases[] = {
      {"placed", "D:\\LOGS\\CALLER", false, true, 0, "FIDONET", ""},
      {"placed, in lower case", "d:\\logs\\caller", false, true, 0, "FIDONET", ""},
      {"placed, a same-named file under C:", "D:\\LOGS\\CALLER", true, true, 0, "FIDONET", ""},
      {"not placed", "D:\\LOGS\\CALLER", false, false, 1, nullptr,
       " (looked for under {root}/c/PCB and each folder above it; --drive=D=FOLDER says where drive D: is)"},
      // As it always was: the nearest folder upwards that holds the rest.
      {"not placed, a same-named file under C:", "D:\\LOGS\\CALLER", true, false, 0, "RIME", ""},
      {"placed, not there", "D:\\LOGS\\CALLER2", true, true, 1, nullptr,
       " (looked for under {root}/d, where --drive puts drive D:)"},
  };
  for (const Case& c : cases) {
    TwoDrives bbs(c.callerLog);
    if (c.sameNameUnderC) {
      bbs.root.Write("c/LOGS/CALLER", LogOf({CallerLine("JOHN DOE"), MessageLine("RIME")}));
      bbs.root.Write("c/LOGS/CALLER2", LogOf({CallerLine("JOHN DOE"), MessageLine("RIME")}));
    }
    std::vector<std::string> arguments;
    if (c.placeD) arguments = {"--drive=D=" + bbs.Path("d")};
    auto result = bbs.Run(arguments);
    EXPECT_EQ(result.exitStatus, c.exitStatus) << c.what << ": " << result.err;
    if (c.counted)
      EXPECT_EQ(bbs.root.Read("c/peltrano/PELTRANO.001"), "\"" + std::string(c.counted) + "\",\" 1\"\r\n") << c.what;
    else
      EXPECT_FALSE(bbs.root.Exists("c/peltrano/PELTRANO.001")) << c.what;
    if (!c.hostLine.empty()) {
      std::string hostLine = c.hostLine;
      hostLine.replace(hostLine.find("{root}"), 6, bbs.root.path());
      EXPECT_EQ(result.err, std::string(c.callerLog) + " Unavailable.  Program aborted. [Could be LOCKED].\n" +
                                "peltrano: " + c.callerLog + ": No such file or directory" + hostLine + "\n")
          << c.what;
    }
  }
}

// Both drives placed, each relative to the data folder, as the /F= value
// itself is taken: PCBOARD.DAT on C:, the caller log on D:.
TEST(DriveProcess, TheFValueIsLookedForOnItsDriveToo) {
  TwoDrives bbs;
  auto result = testsupport::RunPeltrano(bbs.Path("c/peltrano"),
                                         {"/F=C:\\PCB\\PCBOARD.DAT", "--drive", "c=..", "--drive=D=../../d"});
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_EQ(bbs.root.Read("c/peltrano/PELTRANO.001"), "\"FIDONET\",\" 1\"\r\n");
  // C: placed where PCBOARD.DAT is not: only there is it looked for.
  auto misplaced = testsupport::RunPeltrano(bbs.Path("c/peltrano"),
                                            {"/F=C:\\PCB\\PCBOARD.DAT", "--drive=C=../../d", "--drive=D=../../d"});
  EXPECT_EQ(misplaced.exitStatus, 1);
  EXPECT_EQ(misplaced.err,
            "ERROR:  Unable to Open C:\\PCB\\PCBOARD.DAT!  Program aborted.\n"
            "peltrano: C:\\PCB\\PCBOARD.DAT: No such file or directory (looked for under " +
                bbs.Path("d") + ", where --drive puts drive C:)\n");
}

}  // namespace
