// The program's own files in a data folder that others may write, run as the
// built binary on real files: nothing is read or written through a link at
// one of their names, a commit record is obeyed only when it names the
// program's own files, and what a killed export left is cleaned up.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/small_bbs.h"

namespace {

using testsupport::SmallBbs;
using testsupport::TempDir;

const std::string kSecret = "\"ROOT ONLY\",\"001\"\r\n";

// The files a run sees, the link itself as the name of what it points at.
std::vector<std::string> Listing(const SmallBbs& bbs) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(bbs.dir.path())) {
    std::string name = entry.path().filename().string();
    if (name == "PELTRANO.ERR" || name == "PELTRANO.LCK") continue;
    names.push_back(entry.is_symlink() ? name + " -> link" : name + " " + bbs.dir.Read(name));
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(OwnFilesProcess, ALinkAtAnyOfTheProgramsFilesIsRefusedAndNothingIsReadOrWrittenThroughIt) {
  struct Case {
    const char* file;
    std::vector<std::string> extra;
    int location;
  } cases[] = {
      {"PELTRANO.DAT", {}, 150}, {"PELTRANO.LST", {}, 280}, {"PELTRANO.CNF", {}, 290},
      {"PELTRANO.001", {}, 285}, {"PELTRANO.POS", {"/I"}, 340}, {"PELTRANO.LCK", {}, 330},
      {"PELTRANO.JNL", {}, 370}, {"PELTRANO.HST", {}, 380},
  };
  for (const auto& c : cases) {
    SmallBbs bbs;
    bbs.dir.Write("PELTRANO.CNF", "\"FIDONET\",\" 4\"\r\n");
    bbs.dir.Write("PELTRANO.001", "\"FIDONET\",\" 4\"\r\n");
    TempDir elsewhere;
    elsewhere.Write("secret", kSecret);
    std::filesystem::remove(bbs.Path(c.file));
    std::filesystem::create_symlink(elsewhere.path() + "/secret", bbs.Path(c.file));
    auto before = Listing(bbs);
    auto result = bbs.Run(c.extra);
    EXPECT_EQ(result.exitStatus, 1) << c.file;
    EXPECT_NE(result.err.find(std::string(c.file) + " in " + bbs.dir.path() + " is "), std::string::npos)
        << c.file << ": " << result.err;
    EXPECT_NE(result.err.find("symbolic link"), std::string::npos) << c.file << ": " << result.err;
    EXPECT_NE(bbs.dir.Read("PELTRANO.ERR").find("at Program Line " + std::to_string(c.location) + " "),
              std::string::npos)
        << c.file;
    EXPECT_EQ(Listing(bbs), before) << c.file;
    EXPECT_EQ(elsewhere.Read("secret"), kSecret) << c.file;
    EXPECT_EQ(elsewhere.Names(), std::vector<std::string>{"secret"}) << c.file;
  }
}

// Anyone who may write the data folder could otherwise have root's cron
// run replace any file on the machine.
TEST(OwnFilesProcess, ACommitRecordNamingAnythingButTheProgramsFilesIsNotCarriedOut) {
  SmallBbs bbs;
  TempDir elsewhere;
  elsewhere.Write("victim", "precious");
  elsewhere.Write("victim.NEW", "replacement");
  const std::string victim = elsewhere.path() + "/victim";
  const std::string record = "\"PELTRANO.JNL\",\"1\"\r\n\"REPLACE\",\"" + victim + "\"\r\n\"END\",\"1\"\r\n";
  bbs.dir.Write("PELTRANO.JNL", record);
  bbs.dir.Write("PELTRANO.001.NEW", "\"FIDONET\",\" 9\"\r\n");
  auto before = Listing(bbs);
  auto result = bbs.Run();
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_NE(result.err.find("PELTRANO.JNL in " + bbs.dir.path() + " is not a commit record of this program"),
            std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find(victim), std::string::npos) << result.err;
  EXPECT_NE(bbs.dir.Read("PELTRANO.ERR").find("at Program Line 370 "), std::string::npos);
  EXPECT_EQ(elsewhere.Read("victim"), "precious");
  EXPECT_EQ(elsewhere.Read("victim.NEW"), "replacement");
  EXPECT_EQ(Listing(bbs), before);
}

TEST(OwnFilesProcess, WhatAKilledExportLeftIsRemovedByTheNextRunThatWritesItOthersStay) {
  SmallBbs bbs;
  TempDir exports;
  const std::string left = ".out.json.999999-0.tmp", other = ".notes.json.999999-0.tmp",
                    writing = ".out.json.999998-0.tmp";
  for (const auto& name : {left, other, writing}) exports.Write(name, "half an export");
  // One that a live run still writes: it holds its lock.
  int held = open((exports.path() + "/" + writing).c_str(), O_RDONLY);
  ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
  auto result = bbs.Run({"--json=" + exports.path() + "/out.json"});
  close(held);
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_TRUE(exports.Exists("out.json"));
  EXPECT_FALSE(exports.Exists(left));
  EXPECT_TRUE(exports.Exists(other));
  EXPECT_TRUE(exports.Exists(writing));
}

}  // namespace
