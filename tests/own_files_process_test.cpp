// The program's own files in a data folder that others may write, run as the
// built binary on real files: nothing is read or written through a link at
// one of their names, a commit record is obeyed only when it names the
// program's own files, and what a killed export left is cleaned up.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/other_user.h"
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
      {"PELTRANO.DAT", {}, 150},     {"PELTRANO.LST", {}, 280}, {"PELTRANO.CNF", {}, 290}, {"PELTRANO.001", {}, 285},
      {"PELTRANO.POS", {"/I"}, 340}, {"PELTRANO.LCK", {}, 330}, {"PELTRANO.JNL", {}, 370}, {"PELTRANO.HST", {}, 380},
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

// A hard link at one of the program's names, to a file outside the folder
// (possible wherever fs.protected_hardlinks is 0), run as root and as
// another user; and, to root, a file of a third user in root's folder.
// Each is refused with its reason, and nothing is read or written through
// it: the outside file is as it was, nothing of it reaches a report or an
// export, and an error entry goes to standard error instead of being
// appended to it.
TEST(OwnFilesProcess, AHardLinkOrAThirdUsersFileAtAnyOfTheProgramsFilesIsRefused) {
  enum class Plant { kHardLink, kHardLinkAsOtherUser, kThirdUsersFile };
  struct Case {
    const char* file;
    std::vector<std::string> extra;
    int location;  // 0: PELTRANO.ERR, whose entry goes to standard error
  } cases[] = {
      {"PELTRANO.DAT", {}, 150},     {"PELTRANO.LST", {}, 280}, {"PELTRANO.CNF", {}, 290}, {"PELTRANO.001", {}, 285},
      {"PELTRANO.POS", {"/I"}, 340}, {"PELTRANO.LCK", {}, 330}, {"PELTRANO.JNL", {}, 370}, {"PELTRANO.HST", {}, 380},
      {"PELTRANO.RPT", {}, 410},     {"PELTRANO.ERR", {}, 0},
  };
  for (Plant plant : {Plant::kHardLink, Plant::kHardLinkAsOtherUser, Plant::kThirdUsersFile}) {
    const bool asOther = plant == Plant::kHardLinkAsOtherUser;
    if (asOther && !testsupport::OtherUserSkipReason().empty()) continue;
    if (plant == Plant::kThirdUsersFile && !testsupport::RunningAsRoot()) continue;
    for (const auto& c : cases) {
      const std::string what = std::string(c.file) + (plant == Plant::kHardLink ? " hard link"
                                                      : asOther                 ? " hard link, other user"
                                                                                : " of a third user");
      SCOPED_TRACE(what);
      SmallBbs bbs;
      bbs.dir.Write("PELTRANO.CNF", "\"FIDONET\",\" 4\"\r\n");
      bbs.dir.Write("PELTRANO.001", "\"FIDONET\",\" 4\"\r\n");
      // A record that would be carried out, were it read.
      const bool record = std::string(c.file) == "PELTRANO.JNL";
      if (record) bbs.dir.Write("PELTRANO.CNF.NEW", "\"FIDONET\",\" 9\"\r\n");
      const std::string secret =
          record ? "\"PELTRANO.JNL\",\"1\"\r\n\"REPLACE\",\"PELTRANO.CNF\"\r\n\"END\",\"1\"\r\n" : kSecret;
      // A PELTRANO.DAT of two lines ends the run at once, with an entry.
      if (c.location == 0) bbs.dir.Write("PELTRANO.DAT", "12-01-2026\r\n 0 \r\n");
      TempDir elsewhere;
      elsewhere.Write("secret", secret);
      std::filesystem::remove(bbs.Path(c.file));
      if (plant == Plant::kThirdUsersFile) {
        bbs.dir.Write(c.file, secret);
        ASSERT_EQ(chown(bbs.Path(c.file).c_str(), 65534, 65534), 0);
      } else {
        ASSERT_EQ(link((elsewhere.path() + "/secret").c_str(), bbs.Path(c.file).c_str()), 0);
        chmod(bbs.Path(c.file).c_str(), asOther ? 0666 : 0600);
      }
      // The other user may read and write everything, the outside file too:
      // only the refusal keeps it out.
      if (asOther && testsupport::RunningAsRoot()) {
        for (const auto& entry : std::filesystem::directory_iterator(bbs.dir.path()))
          ASSERT_EQ(chown(entry.path().c_str(), 65534, 65534), 0);
      }
      TempDir exports;
      std::filesystem::permissions(exports.path(), std::filesystem::perms::all);
      const std::vector<std::string> exportOptions = {"--json=" + exports.path() + "/out.json",
                                                      "--csv=" + exports.path() + "/out.csv"};
      std::vector<std::string> arguments = c.extra;
      arguments.insert(arguments.end(), exportOptions.begin(), exportOptions.end());
      std::vector<std::string> before = Listing(bbs);
      auto result =
          asOther ? testsupport::RunPeltranoAsOtherUser(bbs.dir.path(),
                                                        [&] {
                                                          std::vector<std::string> all = {"/F=PCBOARD.DAT"};
                                                          all.insert(all.end(), arguments.begin(), arguments.end());
                                                          return all;
                                                        }())
                  : bbs.Run(arguments);
      EXPECT_EQ(result.exitStatus, 1) << result.err;
      const char* reason = plant == Plant::kThirdUsersFile ? "belongs to neither root nor the" : "hard link";
      EXPECT_NE(result.err.find(reason), std::string::npos) << result.err;
      if (c.location == 0) {
        EXPECT_NE(result.err.find("Peltrano: PELTRANO.ERR "), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("the entry was:\n****"), std::string::npos) << result.err;
        EXPECT_EQ(bbs.dir.Read("PELTRANO.ERR"), secret);
      } else {
        EXPECT_NE(result.err.find(std::string(c.file) + " in " + bbs.dir.path() + " "), std::string::npos)
            << result.err;
        EXPECT_NE(bbs.dir.Read("PELTRANO.ERR").find("at Program Line " + std::to_string(c.location) + " "),
                  std::string::npos);
      }
      EXPECT_EQ(Listing(bbs), before);
      EXPECT_EQ(result.out.find("ROOT ONLY"), std::string::npos);
      EXPECT_EQ(exports.Names(), std::vector<std::string>{});
      if (plant != Plant::kThirdUsersFile) {
        EXPECT_EQ(elsewhere.Read("secret"), secret);
        EXPECT_EQ(elsewhere.Names(), std::vector<std::string>{"secret"});
      }
    }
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
