// --report-only: the report and the exports from the counts stored, with
// nothing counted and nothing else in the data folder changed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "support/small_bbs.h"

namespace {

using testsupport::LogOf;
using testsupport::MessageLine;
using testsupport::SmallBbs;

const std::vector<std::string> kExports = {"--json=out.json", "--csv=out.csv", "--html=out.html",
                                           "--csv-history=history.csv"};
const std::vector<std::string> kWrittenByTheReport = {"PELTRANO.RPT", "out.json", "out.csv", "out.html", "history.csv"};

// Each file of the folder: its inode (a file written anew gets another)
// and its content; the JSON export's time of writing left out, as the
// clock moves on from one run to the next.
std::map<std::string, std::pair<ino_t, std::string>> Snapshot(const SmallBbs& bbs) {
  std::map<std::string, std::pair<ino_t, std::string>> files;
  for (const std::string& name : bbs.dir.Names()) {
    struct stat info {};
    lstat(bbs.Path(name).c_str(), &info);
    std::string content = bbs.dir.Read(name);
    if (name == "out.json") {
      std::size_t written = content.find("\"written\"");
      content.erase(written, content.find('\n', written) - written);
    }
    files[name] = {info.st_ino, content};
  }
  return files;
}

TEST(ReportOnlyProcess, TwiceAfterACountingRunWritesTheSameReportAndChangesNothingElse) {
  SmallBbs bbs;
  std::vector<std::string> counting = {"/I"};
  counting.insert(counting.end(), kExports.begin(), kExports.end());
  auto counted = bbs.Run(counting);
  ASSERT_EQ(counted.exitStatus, 0) << counted.err;
  auto before = Snapshot(bbs);
  // New lines in the log: a run that counted would count them.
  std::ofstream(bbs.Path("CALLER"), std::ios::app | std::ios::binary)
      << LogOf({testsupport::CallerLine("JOHN DOE"), MessageLine("RIME")});
  const std::string log = bbs.dir.Read("CALLER");
  std::vector<std::string> reportOnly = {"--report-only"};
  reportOnly.insert(reportOnly.end(), kExports.begin(), kExports.end());
  // The exports of the counting run say what it added; those made from
  // the stored counts add nothing, and are the same each time.
  auto exportsOfTheFirst = [&] {
    for (const std::string& name : kWrittenByTheReport)
      if (name != "PELTRANO.RPT") before[name].second = Snapshot(bbs)[name].second;
  };
  for (int run = 1; run <= 2; ++run) {
    auto result = bbs.Run(reportOnly);
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.out, "Done!  See PELTRANO.RPT for statistics.\n");
    // Not even the note of a folder that counts each line once.
    EXPECT_EQ(result.err, "");
    if (run == 1) exportsOfTheFirst();
    auto after = Snapshot(bbs);
    after["CALLER"] = before["CALLER"];
    for (const auto& [name, file] : before) {
      ASSERT_TRUE(after.count(name)) << name;
      EXPECT_EQ(after[name].second, file.second) << name << ", run " << run;
      bool written =
          std::find(kWrittenByTheReport.begin(), kWrittenByTheReport.end(), name) != kWrittenByTheReport.end();
      if (!written) {
        EXPECT_EQ(after[name].first, file.first) << name << " was written anew, run " << run;
      }
    }
    EXPECT_EQ(after.size(), before.size()) << "run " << run;
    EXPECT_EQ(bbs.dir.Read("CALLER"), log);
  }
  EXPECT_EQ(bbs.dir.Read("PELTRANO.001"), "\"FIDONET\",\" 1\"\r\n");
  EXPECT_NE(bbs.dir.Read("out.csv").find("JOHN DOE,FIDONET,1,"), std::string::npos) << bbs.dir.Read("out.csv");
}

TEST(ReportOnlyProcess, AFolderWithoutStatisticsHasNothingToReportAndGetsNothing) {
  SmallBbs bbs;
  for (const char* name : {"PELTRANO.DAT", "PELTRANO.LST"}) std::remove(bbs.Path(name).c_str());
  auto result = bbs.Run({"--report-only", "--csv=out.csv"});
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_NE(result.err.find("There are no statistics to report in "), std::string::npos) << result.err;
  // Only the lock that every run takes.
  EXPECT_EQ(bbs.dir.Names(), (std::vector<std::string>{"CALLER", "PCBOARD.DAT", "PELTRANO.LCK"}));
}

}  // namespace
