// The program's own files as a sysop may leave them, run as the built
// binary on real files: one that exists but cannot be read is an error and
// nothing is replaced after it; entries beyond a table's limit survive
// every save; a run with nobody monitored says so.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/text.h"
#include "support/small_bbs.h"

namespace {

using testsupport::SmallBbs;

// Every file of the folder but the error log, with its bytes.
std::map<std::string, std::string> Snapshot(const SmallBbs& bbs) {
  std::map<std::string, std::string> files;
  for (const std::string& name : bbs.dir.Names()) {
    // The error log, and the lock files every run makes (empty, never data).
    if (name == "PELTRANO.ERR" || name == "PELTRANO.LCK" || name == "PELTRANO.MNU") continue;
    std::error_code error;
    files[name] = std::filesystem::is_regular_file(bbs.Path(name), error) ? bbs.dir.Read(name) : "<not a file>";
  }
  return files;
}

struct Unreadable {
  const char* file;
  const char* entry;  // the start of the entry's second line
};
const Unreadable kUnreadable[] = {
    {"PELTRANO.DAT", "Peltrano Error 70 at Program Line 150 "},
    {"PELTRANO.LST", "Peltrano Error 70 at Program Line 280 "},
    {"PELTRANO.CNF", "Peltrano Error 70 at Program Line 290 "},
    {"PELTRANO.001", "Peltrano Error 70 at Program Line 285 "},
};

void WriteEveryFile(const SmallBbs& bbs) {
  bbs.dir.Write("PELTRANO.CNF", "\"FIDONET\",\" 40\"\r\n\"RIME\",\" 2\"\r\n");
  bbs.dir.Write("PELTRANO.001", "\"FIDONET\",\" 40\"\r\n");
}

TEST(ProgramFilesProcess, AFileThatExistsButCannotBeReadEndsTheRunAndNothingIsReplaced) {
  // As in cron under the BBS's account, after a sysop ran the menu as root
  // under umask 077: root's files of mode 600 (000 when the test is not root).
  std::string skip = testsupport::OtherUserSkipReason();
  if (!skip.empty()) GTEST_SKIP() << skip;
  for (const Unreadable& c : kUnreadable) {
    SmallBbs bbs;
    WriteEveryFile(bbs);
    for (const std::string& name : bbs.dir.Names())
      if (name != c.file) bbs.GiveToOtherUser(name);
    bbs.SetMode(c.file, testsupport::RunningAsRoot() ? 0600 : 0);
    auto before = Snapshot(bbs);
    auto result = bbs.RunAsOtherUser();
    bbs.SetMode(c.file, 0600);
    EXPECT_EQ(result.exitStatus, 1) << c.file << result.out << result.err;
    EXPECT_EQ(result.out, "") << c.file;
    EXPECT_NE(result.err.find("Program Aborted; See PELTRANO.ERR for details."), std::string::npos) << c.file;
    EXPECT_NE(bbs.dir.Read("PELTRANO.ERR").find(c.entry), std::string::npos) << c.file;
    EXPECT_EQ(Snapshot(bbs), before) << c.file;
  }
}

TEST(ProgramFilesProcess, AFolderInPlaceOfAFileIsNoMissingFileEither) {
  for (const Unreadable& c : kUnreadable) {
    SmallBbs bbs;
    WriteEveryFile(bbs);
    std::filesystem::remove(bbs.Path(c.file));
    std::filesystem::create_directory(bbs.Path(c.file));
    auto before = Snapshot(bbs);
    auto result = bbs.Run();
    EXPECT_EQ(result.exitStatus, 1) << c.file;
    std::string entry = c.entry;
    entry.replace(entry.find("70"), 2, "75");
    EXPECT_NE(bbs.dir.Read("PELTRANO.ERR").find(entry), std::string::npos) << c.file;
    EXPECT_EQ(Snapshot(bbs), before) << c.file;
  }
}

// What a file of its name is never: a FIFO that nobody writes, which held
// the open for ever, and a device that never ends (a link to /dev/zero),
// which was read for ever, deaf to SIGTERM. Each is refused at once.
TEST(ProgramFilesProcess, AFifoOrADeviceInPlaceOfAFileIsRefusedAtOnce) {
  struct Stand {
    const char* what;
    void (*make)(const std::string& path);
  };
  const Stand kStands[] = {
      {"a FIFO", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); }},
      {"a link to /dev/zero", [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); }},
  };
  for (const Stand& stand : kStands)
    for (const Unreadable& c : kUnreadable) {
      SmallBbs bbs;
      WriteEveryFile(bbs);
      std::filesystem::remove(bbs.Path(c.file));
      stand.make(bbs.Path(c.file));
      auto before = Snapshot(bbs);
      auto result = bbs.Run();
      EXPECT_EQ(result.exitStatus, 1) << stand.what << " " << c.file;
      std::string entry = c.entry;
      entry.replace(entry.find("70"), 2, "75");
      EXPECT_NE(bbs.dir.Read("PELTRANO.ERR").find(entry), std::string::npos) << stand.what << " " << c.file;
      EXPECT_EQ(Snapshot(bbs), before) << stand.what << " " << c.file;
    }
}

// 100,000 names with the default limit of 20; more conferences than 40 in
// PELTRANO.CNF and in a statistics file.
TEST(ProgramFilesProcess, EntriesBeyondALimitAreKeptAndTheRunSaysSoOnce) {
  SmallBbs bbs;
  std::string list = "\"JOHN DOE\",\"001\"\r\n";
  for (int i = 2; i <= 100000; ++i) list += "\"USER " + std::to_string(i) + "\",\"" + std::to_string(i) + "\"\r\n";
  bbs.dir.Write("PELTRANO.LST", list);
  std::string confs, beyond;
  for (int i = 1; i <= 40; ++i) confs += "\"CONF " + std::to_string(i) + "\",\" " + std::to_string(100 - i) + "\"\r\n";
  for (int i = 41; i <= 45; ++i) beyond += "\"CONF " + std::to_string(i) + "\",\" 7\"\r\n";
  beyond += "a damaged line, as it was\r\n";
  bbs.dir.Write("PELTRANO.CNF", confs + beyond);
  bbs.dir.Write("PELTRANO.001", confs + beyond);
  // JOHN DOE calls twice, leaving a message in CONF 40 each time.
  bbs.dir.Write("CALLER", testsupport::LogOf({testsupport::CallerLine("JOHN DOE"), testsupport::MessageLine("CONF 40"),
                                              testsupport::kLogoffLine, testsupport::CallerLine("JOHN DOE"),
                                              testsupport::MessageLine("CONF 40"), testsupport::kLogoffLine}));
  auto result = bbs.Run();
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_EQ(result.out, "Done!  See PELTRANO.RPT for statistics.\n");
  EXPECT_EQ(bbs.dir.Read("PELTRANO.LST"), list);
  std::string counted = confs;
  counted.replace(counted.find("\"CONF 40\",\" 60\""), 15, "\"CONF 40\",\" 62\"");
  EXPECT_EQ(bbs.dir.Read("PELTRANO.001"), counted + beyond);
  // The totals sorted by the conference report (CONF 40 now before 39),
  // the entries beyond after them as they were.
  std::string sorted = counted;
  sorted.replace(sorted.find("\"CONF 39\",\" 61\"\r\n\"CONF 40\",\" 62\""), 32,
                 "\"CONF 40\",\" 62\"\r\n\"CONF 39\",\" 61\"");
  EXPECT_EQ(bbs.dir.Read("PELTRANO.CNF"), sorted + beyond);
  for (std::string note :
       {"Peltrano: PELTRANO.LST holds 100000 entries, more than the limit of 20 set on line 2 of PELTRANO.DAT; "
        "the 99980 beyond it are kept in the file unchanged but not used (raise the limit to use them).\n",
        "Peltrano: PELTRANO.CNF holds 46 entries, more than the limit of 40 set on line 4 of PELTRANO.DAT; "
        "the 6 beyond it are kept in the file unchanged but not used (raise the limit to use them).\n",
        "Peltrano: PELTRANO.001 holds 46 entries, more than the limit of 40 set on line 3 of PELTRANO.DAT; "
        "the 6 beyond it are kept in the file unchanged but not used (raise the limit to use them).\n"}) {
    auto at = result.err.find(note);
    EXPECT_NE(at, std::string::npos) << note << "\n" << result.err;
    EXPECT_EQ(result.err.find(note, at + 1), std::string::npos) << "said twice: " << note;
  }
}

TEST(ProgramFilesProcess, AListBeyondNineHundredNinetyNineNamesTheFileNumbersNotTheLimit) {
  SmallBbs bbs;
  bbs.dir.Write("PELTRANO.DAT", "12-01-2026\r\n 5000 \r\n 0 \r\n 0 \r\n");
  std::string list;
  for (int i = 1; i <= 1001; ++i)
    list += "\"USER " + std::to_string(i) + "\",\"" + core::ThreeDigits(i % 1000) + "\"\r\n";
  bbs.dir.Write("PELTRANO.LST", list);
  auto result = bbs.Run();
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_NE(result.err.find("Peltrano: PELTRANO.LST holds 1001 entries, more than the 999 positions that "
                            "three-digit file numbers allow; the 2 beyond them are kept"),
            std::string::npos)
      << result.err;
  EXPECT_EQ(bbs.dir.Read("PELTRANO.LST"), list);
}

TEST(ProgramFilesProcess, ARunWithNobodyMonitoredSaysSoAndSucceeds) {
  SmallBbs bbs;
  std::filesystem::remove(bbs.Path("PELTRANO.LST"));
  auto result = bbs.Run();
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(result.out, "Done!  See PELTRANO.RPT for statistics.\n");
  EXPECT_NE(result.err.find("Peltrano: no user is monitored in this folder (" +
                            std::filesystem::canonical(bbs.dir.path()).string() + "): PELTRANO.LST is missing"),
            std::string::npos)
      << result.err;
}

}  // namespace
