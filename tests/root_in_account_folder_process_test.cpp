// Root's runs in the data folder of the board's account (nobody here), as
// the built binary on real files: every file they create there, the
// temporaries, the commit record and the lock files included, belongs to
// the account, the files they replace keep their owner and mode, they say
// so once, and the account's next run goes on from there.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include "platform/new_file_owner.h"
#include "support/small_bbs.h"
#include "support/traced_process.h"

namespace {

using testsupport::SmallBbs;

constexpr uid_t kAccount = 65534;  // nobody:nogroup
constexpr gid_t kAccountGroup = 65534;
const std::string kNote = "which belongs to nobody: the files it created there were given to nobody:nogroup";

std::string SkipReason() {
  if (!testsupport::RunningAsRoot()) return "needs root, who alone gives files away";
  return testsupport::OtherUserSkipReason();
}

// The board's data folder as the account keeps it: the folder and every
// file in it are the account's, a statistics file private to it.
void GiveFolderToAccount(const SmallBbs& bbs) {
  ASSERT_EQ(chown(bbs.dir.path().c_str(), kAccount, kAccountGroup), 0);
  ASSERT_EQ(chmod(bbs.dir.path().c_str(), 0755), 0);
  for (const std::string& name : bbs.dir.Names()) bbs.GiveToOtherUser(name);
}

// Every name in the folder whose owner or group is not the account's.
std::vector<std::string> NotTheAccounts(const SmallBbs& bbs) {
  std::vector<std::string> wrong;
  for (const std::string& name : bbs.dir.Names()) {
    struct stat info {};
    if (lstat(bbs.Path(name).c_str(), &info) != 0 || info.st_uid != kAccount || info.st_gid != kAccountGroup)
      wrong.push_back(name + " (" + std::to_string(info.st_uid) + ":" + std::to_string(info.st_gid) + ")");
  }
  return wrong;
}

int Occurrences(const std::string& text, const std::string& part) {
  int found = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
  return found;
}

TEST(NewFileOwner, OnlyRootGivesAFileToTheOtherAccountThatOwnsTheFolder) {
  struct Case {
    uid_t creator;
    platform::Ownership folder;
    std::optional<platform::Ownership> owner;
  } cases[] = {
      {0, {1000, 100}, platform::Ownership{1000, 100}},  // root in the board's folder
      {0, {0, 1000}, std::nullopt},                      // root's own folder, whatever its group
      {1000, {1000, 100}, std::nullopt},                 // the account itself
      {1000, {2000, 100}, std::nullopt},                 // nobody else may give a file away
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::OwnerOfNewFile(c.creator, c.folder), c.owner) << c.creator << " in " << c.folder.user;
}

TEST(NewFileOwner, EachFolderIsNamedOnceAndAFailureOutweighsSuccess) {
  platform::GivenAwayFiles given;
  given.Record("/srv/bbs", "bbs:bbs");
  given.Record("/srv/bbs", "bbs:bbs");
  given.Record("/srv/www", "www-data:www-data");
  given.Record("/srv/www", "www-data:www-data", "Operation not permitted");
  EXPECT_EQ(given.Notes(), (std::vector<std::string>{
                               "Peltrano: running as root in /srv/bbs, which belongs to bbs: the files it created "
                               "there were given to bbs:bbs, so that bbs's own runs can still replace them.",
                               "Peltrano: running as root in /srv/www, which belongs to www-data: the files it "
                               "created there could not be given to www-data:www-data (Operation not permitted); "
                               "chown them to www-data:www-data before www-data's next run.",
                           }));
}

TEST(RootInAccountFolderProcess, EveryFileItCreatesIsTheAccountsAndTheAccountsNextRunSucceeds) {
  if (std::string skip = SkipReason(); !skip.empty()) GTEST_SKIP() << skip;
  const std::vector<std::vector<std::string>> kinds = {
      {}, {"/I"}, {"/S", "/I", "--json=stats.json", "--csv=stats.csv", "--html=stats.html"}};
  for (const auto& kind : kinds) {
    SmallBbs bbs;
    bbs.dir.Write("PELTRANO.001", "\"FIDONET\",\" 4\"\r\n");
    GiveFolderToAccount(bbs);
    bbs.SetMode("PELTRANO.001", 0640);

    // On the day of the log's call, which a reset's start date then bounds.
    std::vector<std::string> arguments = {"/F=PCBOARD.DAT"};
    arguments.insert(arguments.end(), kind.begin(), kind.end());
    auto root = testsupport::RunPeltrano(bbs.dir.path(), arguments, "2026-12-20 03:14:15");
    ASSERT_EQ(root.exitStatus, 0) << root.err;
    EXPECT_EQ(NotTheAccounts(bbs), std::vector<std::string>{}) << kind.size();
    EXPECT_EQ(Occurrences(root.err, kNote), 1) << root.err;
    // Replaced, not created: it keeps what it had.
    EXPECT_EQ(bbs.Mode("PELTRANO.001"), 0640u);

    std::vector<std::string> again = {"/F=PCBOARD.DAT"};
    for (const std::string& option : kind)
      if (option != "/S") again.push_back(option);
    auto account = testsupport::RunPeltranoAsOtherUser(bbs.dir.path(), again);
    EXPECT_EQ(account.exitStatus, 0) << account.out << account.err;
    EXPECT_EQ(account.err.find(kNote), std::string::npos);
  }
}

TEST(RootInAccountFolderProcess, TheErrorLogItCreatesIsTheAccountsToAppendTo) {
  if (std::string skip = SkipReason(); !skip.empty()) GTEST_SKIP() << skip;
  SmallBbs bbs;
  bbs.dir.Write("PELTRANO.DAT", "12-01-2026\r\n 0 \r\n");  // too short: error 62 at start-up
  GiveFolderToAccount(bbs);

  auto root = bbs.Run();
  ASSERT_EQ(root.exitStatus, 1);
  ASSERT_TRUE(bbs.dir.Exists("PELTRANO.ERR"));
  EXPECT_EQ(NotTheAccounts(bbs), std::vector<std::string>{});
  EXPECT_EQ(Occurrences(root.err, kNote), 1) << root.err;

  auto account = bbs.RunAsOtherUser();
  EXPECT_EQ(account.exitStatus, 1);
  EXPECT_EQ(Occurrences(bbs.dir.Read("PELTRANO.ERR"), "Peltrano Error 62 at Program Line "), 2)
      << "the account's run could not add its entry";
}

TEST(RootInAccountFolderProcess, WhatAKilledChangeLeavesIsTheAccountsAndItsNextRunFinishesIt) {
  if (std::string skip = SkipReason(); !skip.empty()) GTEST_SKIP() << skip;
  if (std::string skip = testsupport::TracedRunSkipReason(); !skip.empty()) GTEST_SKIP() << skip;
  const std::string kToday = "2026-12-22 03:14:15";
  const std::vector<std::string> renames = {"rename", "renameat", "renameat2"};
  SmallBbs counted;
  GiveFolderToAccount(counted);
  testsupport::TracedRun whole =
      testsupport::RunPeltranoTraced(counted.dir.path(), {"/F=PCBOARD.DAT", "/I"}, kToday, renames);
  ASSERT_EQ(whole.exitStatus, 0) << whole.err;

  // Killed at each rename: the temporaries, the .NEW files and the commit
  // record stand in the folder at one point or another.
  std::set<std::string> seen;
  for (const std::string& syscall : renames) {
    const int count = whole.calls.count(syscall) ? whole.calls.at(syscall) : 0;
    for (int n = 1; n <= count; ++n) {
      SmallBbs bbs;
      GiveFolderToAccount(bbs);
      testsupport::TracedRun killed = testsupport::RunPeltranoTraced(bbs.dir.path(), {"/F=PCBOARD.DAT", "/I"}, kToday,
                                                                     {}, testsupport::Injection{syscall, n});
      ASSERT_TRUE(killed.killed) << syscall << " #" << n;
      for (const std::string& name : bbs.dir.Names()) seen.insert(name.ends_with(".tmp") ? "*.tmp" : name);
      EXPECT_EQ(NotTheAccounts(bbs), std::vector<std::string>{}) << syscall << " #" << n;
      auto account = bbs.RunAsOtherUser();
      EXPECT_EQ(account.exitStatus, 0) << syscall << " #" << n << ": " << account.out << account.err;
      EXPECT_EQ(bbs.dir.Read("PELTRANO.001"), counted.dir.Read("PELTRANO.001")) << syscall << " #" << n;
    }
  }
  for (const char* left : {"PELTRANO.JNL", "PELTRANO.001.NEW", "*.tmp", "PELTRANO.LCK"})
    EXPECT_TRUE(seen.count(left)) << left << " was never seen in the folder";
}

}  // namespace
