// One writer at a time in a data folder, with real processes: the lock on
// PELTRANO.LCK is taken by every run that changes the folder.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/lock_file.h"
#include "support/background_process.h"
#include "support/process.h"

namespace {

using testsupport::BackgroundPeltrano;
using testsupport::TempDir;
using namespace std::chrono_literals;

const std::string kDone = "Done!  See PELTRANO.RPT for statistics.\n";

struct Bbs {
  TempDir dir;
  explicit Bbs(int calls = 200, const std::string& caller = "JOHN DOE") {
    std::string pcboard;
    for (int line = 1; line <= 95; ++line) pcboard += (line == 30 ? "CALLER" : "x") + std::string("\r\n");
    dir.Write("PCBOARD.DAT", pcboard);
    dir.Write("PELTRANO.DAT", "12-01-2026\r\n 0 \r\n 0 \r\n 0 \r\n");
    dir.Write("PELTRANO.LST", "\"JOHN DOE\",\"001\"\r\n");
    std::string log;
    for (int call = 0; call < calls; ++call)
      log += "12-22-26 (08:14) " + caller + " (SPRINGFIELD, IL)\r\n      Message Left: RIME #1 (To: ALL)\r\n";
    dir.Write("CALLER", log);
  }
  std::string Folder() const { return std::filesystem::canonical(dir.path()).string(); }
};

std::string Waiting(const std::string& folder) {
  return "peltrano: another Peltrano is working in " + folder + "; waiting up to 60 seconds ..\n";
}

TEST(LockProcess, ARunWaitsWhileTheFolderIsLockedAndGoesOnOnceItIsFree) {
  Bbs bbs;
  auto holder = std::make_unique<std::unique_ptr<platform::LockFile>>();
  ASSERT_EQ(platform::LockFile::TryLock(bbs.dir.path() + "/PELTRANO.LCK", *holder).outcome,
            platform::LockFile::Outcome::kAcquired);
  for (std::vector<std::string> extra : {std::vector<std::string>{}, {"/I"}, {"/S"}}) {
    std::vector<std::string> arguments = {"/F=PCBOARD.DAT"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    BackgroundPeltrano run(bbs.dir.path(), arguments);
    ASSERT_TRUE(run.WaitForErr(Waiting(bbs.Folder()))) << run.ErrSoFar();
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(run.Running());
    EXPECT_FALSE(bbs.dir.Exists("PELTRANO.RPT"));
    EXPECT_FALSE(bbs.dir.Exists("PELTRANO.001"));
    holder->reset();
    auto result = run.Wait();
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.out, kDone);
    EXPECT_EQ(result.err, Waiting(bbs.Folder()));
    ASSERT_EQ(platform::LockFile::TryLock(bbs.dir.path() + "/PELTRANO.LCK", *holder).outcome,
              platform::LockFile::Outcome::kAcquired);
    std::filesystem::remove(bbs.dir.path() + "/PELTRANO.RPT");
    std::filesystem::remove(bbs.dir.path() + "/PELTRANO.001");
  }
}

// Started together, the runs take turns: with /I the second finds nothing
// new; without it each adds the whole log, and no count is lost.
TEST(LockProcess, RunsStartedTogetherTakeTurns) {
  for (bool incremental : {true, false}) {
    Bbs bbs;
    std::vector<std::string> arguments = {"/F=PCBOARD.DAT"};
    if (incremental) arguments.push_back("/I");
    std::vector<std::unique_ptr<BackgroundPeltrano>> runs;
    for (int run = 0; run < 4; ++run) runs.push_back(std::make_unique<BackgroundPeltrano>(bbs.dir.path(), arguments));
    for (auto& run : runs) {
      auto result = run->Wait();
      EXPECT_EQ(result.exitStatus, 0) << result.err;
      EXPECT_EQ(result.out, kDone);
    }
    std::string expected = incremental ? " 200" : " 800";
    EXPECT_EQ(bbs.dir.Read("PELTRANO.001"), "\"RIME\",\"" + expected + "\"\r\n") << incremental;
    EXPECT_EQ(bbs.dir.Read("PELTRANO.CNF"), "\"RIME\",\"" + expected + "\"\r\n") << incremental;
  }
}

TEST(LockProcess, TheLockIsNotKeptByARunThatWasKilled) {
  Bbs bbs(300000, "SOMEONE ELSE");
  {
    BackgroundPeltrano run(bbs.dir.path(), {"/F=PCBOARD.DAT", "/I"}, "");
    std::this_thread::sleep_for(100ms);
    run.Send(SIGKILL);
    run.Wait();
  }
  auto result = testsupport::RunPeltrano(bbs.dir.path(), {"/F=PCBOARD.DAT", "/I"});
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_EQ(result.err, "");
}

}  // namespace
