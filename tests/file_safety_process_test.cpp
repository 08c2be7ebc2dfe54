// What the program does with the files around it, as the built binary on
// real files: modes and owners of replaced files, read-only files, the
// error log behind links and other things, temporary files of killed runs,
// and counts at the limit.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/small_bbs.h"

namespace {

using testsupport::SmallBbs;

const std::string kAborted = "Program Aborted; See PELTRANO.ERR for details.\n";
// A PELTRANO.DAT of two lines: start-up fails with error 62 at 120.
const std::string kShortDat = "12-01-2026\r\n 0 \r\n";

uid_t OwnerOf(const std::string& path) {
  struct stat info {};
  lstat(path.c_str(), &info);
  return info.st_uid;
}

bool HasTemporaryFile(const testsupport::TempDir& dir) {
  for (const std::string& name : dir.Names())
    if (name.ends_with(".tmp")) return true;
  return false;
}

// With /I the files are written beside the old ones and renamed at the end
// (the journal): the same rules hold there.
const std::vector<std::vector<std::string>> kRunKinds = {{}, {"/I"}};

TEST(FileSafetyProcess, AReplacedFileKeepsItsModeAndOwnerANewOneGetsTheUsualMode) {
  for (const auto& kind : kRunKinds) {
    SmallBbs bbs;
    bbs.dir.Write("PELTRANO.001", "\"FIDONET\",\" 4\"\r\n");
    bbs.dir.Write("PELTRANO.CNF", "\"FIDONET\",\" 4\"\r\n");
    bbs.SetMode("PELTRANO.001", 0600);
    bbs.SetMode("PELTRANO.CNF", 0640);
    // Root keeps a file of the folder's owner (a file of a third user it
    // would refuse): here the folder is nobody's, as a BBS account's is.
    if (testsupport::RunningAsRoot()) {
      bbs.GiveToOtherUser("PELTRANO.CNF");
      ASSERT_EQ(chown(bbs.dir.path().c_str(), 65534, 65534), 0);
    }
    mode_t umaskNow = umask(022);
    umask(umaskNow);

    auto result = bbs.Run(kind);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(bbs.dir.Read("PELTRANO.001"), "\"FIDONET\",\" 5\"\r\n");
    EXPECT_EQ(bbs.Mode("PELTRANO.001"), 0600u);
    EXPECT_EQ(bbs.Mode("PELTRANO.CNF"), 0640u);
    if (testsupport::RunningAsRoot()) {
      EXPECT_EQ(OwnerOf(bbs.Path("PELTRANO.CNF")), 65534u);
    }
    EXPECT_EQ(bbs.Mode("PELTRANO.RPT"), 0644u & ~umaskNow);
    EXPECT_FALSE(HasTemporaryFile(bbs.dir));
  }
}

TEST(FileSafetyProcess, AFileItsOwnerMayNotWriteIsNotReplaced) {
  // Mode 444 stops the owner, root included; the folder alone would let
  // the rename replace it.
  for (const auto& kind : kRunKinds) {
    SmallBbs bbs;
    const std::string before = "\"FIDONET\",\" 4\"\r\n";
    bbs.dir.Write("PELTRANO.001", before);
    bbs.SetMode("PELTRANO.001", 0444);
    auto result = bbs.Run(kind);
    EXPECT_EQ(result.exitStatus, 1) << kind.size();
    EXPECT_NE((result.out + result.err).find(kAborted), std::string::npos);
    EXPECT_NE(bbs.dir.Read("PELTRANO.ERR").find("Peltrano Error 70 at Program Line "), std::string::npos)
        << kind.size();
    if (kind.empty()) {
      EXPECT_NE(bbs.dir.Read("PELTRANO.ERR").find("Peltrano Error 70 at Program Line 240 "), std::string::npos);
    }
    EXPECT_EQ(bbs.dir.Read("PELTRANO.001"), before);
    EXPECT_EQ(bbs.Mode("PELTRANO.001"), 0444u);
    EXPECT_FALSE(HasTemporaryFile(bbs.dir));
    // With /I its replacement waits beside it, uncommitted, and the next
    // start-up throws it away.
  }
}

TEST(FileSafetyProcess, AFileThisUserMayNotWriteIsNotReplaced) {
  std::string skip = testsupport::OtherUserSkipReason();
  if (!skip.empty()) GTEST_SKIP() << skip;
  if (!testsupport::RunningAsRoot()) GTEST_SKIP() << "needs a file of another owner: run as root";
  // The statistics file is root's (mode 644); the run is made by nobody,
  // who may write the folder and everything else in it.
  SmallBbs bbs;
  const std::string before = "\"FIDONET\",\" 4\"\r\n";
  bbs.dir.Write("PELTRANO.001", before);
  for (const char* name : {"PELTRANO.DAT", "PELTRANO.LST", "CALLER", "PCBOARD.DAT"}) bbs.GiveToOtherUser(name);
  auto result = bbs.RunAsOtherUser();
  EXPECT_EQ(result.exitStatus, 1) << result.out << result.err;
  EXPECT_NE(bbs.dir.Read("PELTRANO.ERR").find("Peltrano Error 70 at Program Line 240 "), std::string::npos);
  EXPECT_EQ(bbs.dir.Read("PELTRANO.001"), before);
  EXPECT_EQ(OwnerOf(bbs.Path("PELTRANO.001")), 0u);
}

TEST(FileSafetyProcess, TheErrorLogIsNeverWrittenThroughALinkNorIntoAnythingButAFile) {
  struct Case {
    const char* what;
    void (*place)(const SmallBbs&, const std::string& outside);
    const char* note;
  } cases[] = {
      {"a link to a file",
       [](const SmallBbs& bbs, const std::string& outside) {
         std::filesystem::create_symlink(outside, bbs.Path("PELTRANO.ERR"));
       },
       "PELTRANO.ERR is a symbolic link, which the program does not follow"},
      {"a link in lower case",
       [](const SmallBbs& bbs, const std::string& outside) {
         std::filesystem::create_symlink(outside, bbs.Path("peltrano.err"));
       },
       "peltrano.err is a symbolic link, which the program does not follow"},
      {"a dangling link",
       [](const SmallBbs& bbs, const std::string& outside) {
         std::filesystem::create_symlink(outside + ".new", bbs.Path("PELTRANO.ERR"));
       },
       "PELTRANO.ERR is a symbolic link, which the program does not follow"},
      {"a folder",
       [](const SmallBbs& bbs, const std::string&) { std::filesystem::create_directory(bbs.Path("PELTRANO.ERR")); },
       "PELTRANO.ERR is not a regular file"},
      {"a FIFO without a reader",
       [](const SmallBbs& bbs, const std::string&) { mkfifo(bbs.Path("PELTRANO.ERR").c_str(), 0644); },
       "PELTRANO.ERR is not a regular file"},
  };
  for (const Case& c : cases) {
    SmallBbs bbs;
    testsupport::TempDir elsewhere;
    elsewhere.Write("profile", "echo hello\n");
    const std::string outside = elsewhere.path() + "/profile";
    bbs.dir.Write("PELTRANO.DAT", kShortDat);
    c.place(bbs, outside);
    auto result = bbs.Run();
    EXPECT_EQ(result.exitStatus, 1) << c.what;
    EXPECT_NE(result.err.find(std::string("Peltrano: ") + c.note + "; the entry was:\n" + std::string(59, '*') +
                              "\nPeltrano Error 62 at Program Line 120 on 12-22-2026 at 03:14:15\n"),
              std::string::npos)
        << c.what << ": " << result.err;
    EXPECT_EQ(elsewhere.Read("profile"), "echo hello\n") << c.what;
    EXPECT_FALSE(std::filesystem::exists(outside + ".new")) << c.what;
  }
}

// A file to be written anew where a FIFO or a device stands: the rename
// put a file in its place (as root, `--json=/dev/null` replaced /dev/null
// itself). Refused instead, like a folder there; what stands stays. (The
// device is reached through a link here, which the old rename replaced
// rather than /dev/null, so the test itself harms nothing.)
TEST(FileSafetyProcess, NoFifoOrDeviceIsReplacedByAFileWrittenAnew) {
  struct Case {
    const char* name;
    bool fifo;  // else a link to /dev/null
    std::vector<std::string> arguments;
    const char* entry;
  } cases[] = {
      {"out.json", true, {"--json=out.json"}, "Peltrano Error 75 at Program Line 430 "},
      {"out.csv", false, {"--csv=out.csv"}, "Peltrano Error 75 at Program Line 440 "},
      {"out.html", true, {"--html=out.html"}, "Peltrano Error 75 at Program Line 450 "},
      {"PELTRANO.RPT", true, {}, "Peltrano Error 75 at Program Line 410 "},
  };
  for (const Case& c : cases) {
    SmallBbs bbs;
    if (c.fifo)
      ASSERT_EQ(mkfifo(bbs.Path(c.name).c_str(), 0644), 0);
    else
      std::filesystem::create_symlink("/dev/null", bbs.Path(c.name));
    auto result = bbs.Run(c.arguments);
    EXPECT_EQ(result.exitStatus, 1) << c.name << result.out << result.err;
    EXPECT_NE(bbs.dir.Read("PELTRANO.ERR").find(c.entry), std::string::npos) << c.name;
    auto status = std::filesystem::symlink_status(bbs.Path(c.name)).type();
    EXPECT_EQ(status, c.fifo ? std::filesystem::file_type::fifo : std::filesystem::file_type::symlink) << c.name;
    EXPECT_FALSE(HasTemporaryFile(bbs.dir)) << c.name;
  }
}

// Every writer of the data folder holds its lock, so under the lock every
// temporary file of the program's own there is stale, whoever wrote it: a
// process number that was used again, or a killed process not yet reaped,
// says nothing about it.
TEST(FileSafetyProcess, TheProgramsTemporaryFilesAreRemovedUnderTheLockOthersStay) {
  const std::string live = std::to_string(getpid()), gone = "999999";
  SmallBbs bbs;
  const std::vector<std::string> stale = {".PELTRANO.001." + gone + "-0.tmp", ".PELTRANO.LST." + gone + "-3.tmp",
                                          ".peltrano.cnf." + gone + "-0.tmp", ".PELTRANO.CNF." + live + "-0.tmp",
                                          ".PELTRANO.JNL." + live + "-1.tmp"};
  const std::vector<std::string> kept = {".notes.txt." + gone + "-0.tmp",  // not the program's
                                         ".PELTRANO.RPT.x-0.tmp", "PELTRANO.002." + gone + "-0.tmp"};
  for (const auto& name : stale) bbs.dir.Write(name, "half a file");
  for (const auto& name : kept) bbs.dir.Write(name, "someone's");
  auto result = bbs.Run();
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  for (const auto& name : stale) EXPECT_FALSE(bbs.dir.Exists(name)) << name;
  for (const auto& name : kept) EXPECT_TRUE(bbs.dir.Exists(name)) << name;
}

TEST(FileSafetyProcess, ACountAtTheLimitStaysThereAndTheTotalDoesNotWrap) {
  SmallBbs bbs;
  bbs.dir.Write("PELTRANO.001", "\"FIDONET\",\" 9223372036854775807\"\r\n\"RIME\",\" 99999999999999999999\"\r\n");
  auto result = bbs.Run();
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_EQ(bbs.dir.Read("PELTRANO.001"),
            "\"FIDONET\",\" 9223372036854775807\"\r\n\"RIME\",\" 99999999999999999999\"\r\n");
  std::string report = bbs.dir.Read("PELTRANO.RPT");
  EXPECT_NE(report.find("      Total messages left: 9223372036854775807 \r\n"), std::string::npos) << report;
  EXPECT_EQ(report.find('-' + std::string("9")), std::string::npos);
}

}  // namespace
