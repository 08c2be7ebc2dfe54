// A run that could count nothing (nobody monitored, or a caller log without
// a caller line) succeeds as it always did, says so on standard error, and
// under --strict ends with exit status 3 for cron and the timer to report.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/small_bbs.h"

namespace {

using testsupport::CallerLine;
using testsupport::LogOf;
using testsupport::MessageLine;
using testsupport::SmallBbs;

constexpr const char* kNobody = "Peltrano: no user is monitored in this folder";
constexpr const char* kNoCallerLine = "holds no caller line, so nothing was counted";
constexpr const char* kOtherFile =
    "PCBoard loaded\r\nEvent ran at 04:00\r\n      Message Left: FIDONET #1 (To: ALL)\r\n";

TEST(CountedNothingProcess, SaysSoAndEndsWithThreeUnderStrict) {
  struct Case {
    const char* what;
    const char* list;  // nullptr: no PELTRANO.LST
    const char* log;   // nullptr: the small BBS's own
    bool strict;
    int exitStatus;
    const char* note;  // nullptr: neither note
  } cases[] = {
      {"nobody monitored", nullptr, nullptr, false, 0, kNobody},
      {"nobody monitored, --strict", nullptr, nullptr, true, 3, kNobody},
      {"only deleted names, --strict", "\"**\",\"001\"\r\n", nullptr, true, 3, kNobody},
      {"no caller line", "\"JOHN DOE\",\"001\"\r\n", kOtherFile, false, 0, kNoCallerLine},
      {"no caller line, --strict", "\"JOHN DOE\",\"001\"\r\n", kOtherFile, true, 3, kNoCallerLine},
      {"an empty caller log, --strict", "\"JOHN DOE\",\"001\"\r\n", "", true, 3, kNoCallerLine},
      {"counted, --strict", "\"JOHN DOE\",\"001\"\r\n", nullptr, true, 0, nullptr},
  };
  for (const Case& c : cases) {
    SmallBbs bbs;
    std::filesystem::remove(bbs.Path("PELTRANO.LST"));
    if (c.list) bbs.dir.Write("PELTRANO.LST", c.list);
    if (c.log) bbs.dir.Write("CALLER", c.log);
    auto result = bbs.Run(c.strict ? std::vector<std::string>{"--strict"} : std::vector<std::string>{});
    EXPECT_EQ(result.exitStatus, c.exitStatus) << c.what << ": " << result.err;
    // The run is done as any other: its report written, its line said.
    EXPECT_EQ(result.out, "Done!  See PELTRANO.RPT for statistics.\n") << c.what;
    EXPECT_TRUE(bbs.dir.Exists("PELTRANO.RPT")) << c.what;
    for (const char* note : {kNobody, kNoCallerLine}) {
      bool said = result.err.find(note) != std::string::npos;
      EXPECT_EQ(said, c.note == note) << c.what << ": " << result.err;
    }
  }
}

TEST(CountedNothingProcess, TheNoteNamesTheLogAsPcboardDatDoesAndAsFound) {
  SmallBbs bbs;
  bbs.dir.Write("CALLER", kOtherFile);
  auto result = bbs.Run({"--strict"});
  EXPECT_EQ(result.exitStatus, 3);
  EXPECT_EQ(result.err, "Peltrano: the caller log CALLER (" + std::filesystem::canonical(bbs.Path("CALLER")).string() +
                            ") holds no caller line, so nothing was counted; item 30 of PCBOARD.DAT names the "
                            "caller log.\n");
}

// With /I a run reads only what is new: a night without a caller line in
// it (nothing new, or only the rest of a call) is no fault when the log
// held one before; a log that never held one is said to each time.
TEST(CountedNothingProcess, WithIncrementalTheWholeLogIsWhatHoldsNoCallerLine) {
  struct Case {
    const char* what;
    std::string log;
    std::string added;  // before the second run
    int secondExitStatus;
  } cases[] = {
      {"nothing new", LogOf({CallerLine("JOHN DOE"), MessageLine("FIDONET")}), "", 0},
      {"the rest of a call", LogOf({CallerLine("JOHN DOE"), MessageLine("FIDONET")}), LogOf({MessageLine("RIME")}), 0},
      {"never a caller line", kOtherFile, "Event ran at 05:00\r\n", 3},
  };
  for (const Case& c : cases) {
    SmallBbs bbs;
    bbs.dir.Write("CALLER", c.log);
    auto first = bbs.Run({"/I", "--strict"});
    EXPECT_EQ(first.exitStatus, c.log == kOtherFile ? 3 : 0) << c.what << ": " << first.err;
    std::ofstream(bbs.Path("CALLER"), std::ios::app | std::ios::binary) << c.added;
    auto second = bbs.Run({"/I", "--strict"});
    EXPECT_EQ(second.exitStatus, c.secondExitStatus) << c.what << ": " << second.err;
    EXPECT_EQ(second.err.find(kNoCallerLine) != std::string::npos, c.secondExitStatus == 3) << c.what;
  }
}

}  // namespace
