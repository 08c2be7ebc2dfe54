// The lock on the data folder's lock file, in one process: flock locks
// belong to the open file, so two opens conflict as two processes would.
#include "platform/lock_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "support/fake_host.h"

namespace {

using platform::LockFile;
using Outcome = platform::LockFile::Outcome;

// A clock that moves only when the code under test sleeps; `onSleep` lets a
// test act at a moment of the wait (the other holder ending).
class FakeTimer : public testsupport::FixedClock {
 public:
  std::int64_t now = 5000;
  int sleeps = 0;
  std::function<void()> onSleep;
  std::int64_t SteadyMicroseconds() override { return now * 1000; }
  void Sleep(int milliseconds) override {
    now += milliseconds;
    ++sleeps;
    if (onSleep) onSleep();
  }
};

TEST(LockFile, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
  testsupport::FakeHost host;
  std::unique_ptr<LockFile> first;
  std::unique_ptr<LockFile> second;
  EXPECT_EQ(LockFile::TryLock("PELTRANO.LCK", first).outcome, Outcome::kAcquired);
  EXPECT_EQ(LockFile::TryLock("PELTRANO.LCK", second).outcome, Outcome::kBusy);
  EXPECT_EQ(second, nullptr);
  first.reset();
  EXPECT_EQ(LockFile::TryLock("PELTRANO.LCK", second).outcome, Outcome::kAcquired);
  EXPECT_TRUE(host.Exists("PELTRANO.LCK"));
  EXPECT_EQ(host.ReadFile("PELTRANO.LCK"), "");
}

// Whoever can write the data folder must not make a run create or lock
// another file through the lock file's name.
TEST(LockFile, ALinkOrAnythingButAFileAtTheNameIsRefusedAndNothingIsCreated) {
  struct Case {
    const char* what;
    std::function<void()> put;
    bool targetExists;
  } cases[] = {
      {"a dangling link", [] { ASSERT_EQ(symlink("elsewhere/target", "PELTRANO.LCK"), 0); }, false},
      {"a link to a file",
       [] {
         std::FILE* f = std::fopen("elsewhere/target", "w");
         std::fputs("keep", f);
         std::fclose(f);
         ASSERT_EQ(symlink("elsewhere/target", "PELTRANO.LCK"), 0);
       },
       true},
      {"a FIFO", [] { mkfifo("PELTRANO.LCK", 0666); }, false},
      {"a folder", [] { mkdir("PELTRANO.LCK", 0777); }, false},
  };
  for (const auto& c : cases) {
    testsupport::FakeHost host;
    ASSERT_EQ(mkdir("elsewhere", 0777), 0);
    c.put();
    std::unique_ptr<LockFile> lock;
    LockFile::Attempt attempt = LockFile::TryLock("PELTRANO.LCK", lock);
    EXPECT_EQ(attempt.outcome, Outcome::kFailed) << c.what;
    EXPECT_NE(attempt.errorNumber, 0) << c.what;
    EXPECT_EQ(lock, nullptr) << c.what;
    struct stat target {};
    EXPECT_EQ(stat("elsewhere/target", &target) == 0, c.targetExists) << c.what;
    if (c.targetExists) {
      EXPECT_EQ(target.st_size, 4) << c.what;
    }
  }
}

TEST(LockFile, IsCreatedForEveryUserTheUmaskAllowsAndLockedReadOnly) {
  testsupport::FakeHost host;
  mode_t previous = umask(002);
  std::unique_ptr<LockFile> lock;
  EXPECT_EQ(LockFile::TryLock("PELTRANO.LCK", lock).outcome, Outcome::kAcquired);
  umask(previous);
  struct stat info {};
  ASSERT_EQ(stat("PELTRANO.LCK", &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0664u);
  lock.reset();
  // A lock file that may only be read is still locked (as root the write
  // bits do not stop the open, so this shows only that nothing needs them).
  ASSERT_EQ(chmod("PELTRANO.LCK", 0444), 0);
  EXPECT_EQ(LockFile::TryLock("PELTRANO.LCK", lock).outcome, Outcome::kAcquired);
}

TEST(LockFile, AFolderThatCannotHoldTheFileGivesItsError) {
  testsupport::FakeHost host;
  std::unique_ptr<LockFile> lock;
  auto attempt = LockFile::TryLock("no-such-folder/PELTRANO.LCK", lock);
  EXPECT_EQ(attempt.outcome, Outcome::kFailed);
  EXPECT_EQ(attempt.errorNumber, platform::err::kFileNotFound);
}

TEST(LockFile, TheWaitGivesUpAfterItsTimeoutShowingEachSecondOnce) {
  testsupport::FakeHost host;
  std::unique_ptr<LockFile> holder;
  ASSERT_EQ(LockFile::TryLock("PELTRANO.LCK", holder).outcome, Outcome::kAcquired);
  FakeTimer timer;
  std::vector<int> shown;
  std::unique_ptr<LockFile> waiter;
  auto attempt = platform::WaitForLock({.path = "PELTRANO.LCK",
                                        .timeoutSeconds = 60,
                                        .clock = &timer,
                                        .onWaiting = [&](int s) { shown.push_back(s); },
                                        .giveUp = {}},
                                       waiter);
  EXPECT_EQ(attempt.outcome, Outcome::kBusy);
  EXPECT_EQ(waiter, nullptr);
  EXPECT_EQ(timer.now - 5000, 60000);
  ASSERT_EQ(shown.size(), 60u);
  for (int s = 0; s < 60; ++s) EXPECT_EQ(shown[s], s);
}

TEST(LockFile, TheWaitEndsAsSoonAsTheHolderLetsGo) {
  testsupport::FakeHost host;
  std::unique_ptr<LockFile> holder;
  ASSERT_EQ(LockFile::TryLock("PELTRANO.LCK", holder).outcome, Outcome::kAcquired);
  FakeTimer timer;
  timer.onSleep = [&] {
    if (timer.now - 5000 >= 7000) holder.reset();
  };
  int shown = 0;
  std::unique_ptr<LockFile> waiter;
  auto attempt = platform::WaitForLock(
      {.path = "PELTRANO.LCK", .clock = &timer, .onWaiting = [&](int) { ++shown; }, .giveUp = {}}, waiter);
  EXPECT_EQ(attempt.outcome, Outcome::kAcquired);
  EXPECT_NE(waiter, nullptr);
  EXPECT_EQ(timer.now - 5000, 7000);
  EXPECT_EQ(shown, 7);
}

TEST(LockFile, AFreeLockIsTakenWithoutWaiting) {
  testsupport::FakeHost host;
  FakeTimer timer;
  bool shown = false;
  std::unique_ptr<LockFile> lock;
  auto attempt = platform::WaitForLock(
      {.path = "PELTRANO.LCK", .clock = &timer, .onWaiting = [&](int) { shown = true; }, .giveUp = {}}, lock);
  EXPECT_EQ(attempt.outcome, Outcome::kAcquired);
  EXPECT_EQ(timer.sleeps, 0);
  EXPECT_FALSE(shown);
}

}  // namespace
