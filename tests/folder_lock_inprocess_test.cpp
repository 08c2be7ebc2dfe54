// The data folder's lock in a statistics run of the whole program, its wait
// measured on a timer that moves only when the program sleeps.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/data_folder_lock.h"
#include "platform/host.h"
#include "platform/lock_file.h"
#include "platform/signals.h"
#include "store/data_folder.h"
#include "support/faulty_file_system.h"
#include "support/results.h"
#include "support/run_fixture.h"

namespace {

// Makes runs, or takes the folder's lock directly, while a second lock object in the same process
// plays another run. LockedRunHost acquires PELTRANO.LCK in its constructor and puts a manual
// timer in place of the machine's clock, so a minute's wait passes at once and its length is read
// from timer->now. A test ends the other run by resetting otherRun, usually from the timer's
// onSleep hook, since the run under test blocks the only thread. The last two tests call
// DataFolderLock::Take themselves to check nesting and the status of a failed wait.
struct LockedRunHost : testsupport::RunHost {
  testsupport::ManualTimer* timer;
  std::unique_ptr<platform::LockFile> otherRun;
  LockedRunHost() : RunHost("\"JOHN DOE\",\"001\"\r\n") {
    auto manual = std::make_unique<testsupport::ManualTimer>();
    // The raw pointer is taken before the move; from then on the machine's services own the timer.
    timer = manual.get();
    machine.services().clock = std::move(manual);
    clock = timer;
    WriteFile("CALLER", testsupport::LogOf({testsupport::CallerLine("JOHN DOE"), testsupport::MessageLine("RIME")}));
    EXPECT_EQ(platform::LockFile::TryLock("PELTRANO.LCK", otherRun).outcome, platform::LockFile::Outcome::kAcquired);
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
    // Directory iteration has no fixed order, so the names are sorted to let two listings compare
    // equal.
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST(FolderLockInProcess, ARunGivesUpAfterSixtySecondsHavingChangedNothing) {
  LockedRunHost host;
  host.display->interactive = false;  // as under cron
  const std::vector<std::string> before = host.Names();
  EXPECT_EQ(host.RunAgain(), 1);
  EXPECT_EQ(host.timer->now, 60000);
  const std::string folder = core::DataFolderName(host.machine.files());
  EXPECT_EQ(
      host.outcome.ErrorLines(),
      (std::vector<std::string>{"Another Peltrano kept " + folder + " busy for 60 seconds; nothing was changed.",
                                "Program Aborted; See PELTRANO.ERR for details.",
                                "peltrano: " + folder + "/PELTRANO.LCK: held by another Peltrano for 60 seconds"}));
  EXPECT_EQ(host.output->err, "peltrano: another Peltrano is working in " + folder + "; waiting up to 60 seconds ..\n");
  std::string log = host.ReadFile("PELTRANO.ERR");
  EXPECT_NE(log.find("Peltrano Error 70 at Program Line 330 on "), std::string::npos) << log;
  std::vector<std::string> after = host.Names();
  after.erase(std::find(after.begin(), after.end(), "PELTRANO.ERR"));
  EXPECT_EQ(after, before);
  EXPECT_EQ(host.ReadFile("PELTRANO.DAT"), "12-01-2026\r\n 0 \r\n 0 \r\n 0 \r\n");
}

TEST(FolderLockInProcess, ARunGoesOnWhenTheOtherEndsWithinTheMinute) {
  LockedRunHost host;
  std::string statusLine;
  host.timer->onSleep = [&] {
    if (host.timer->now == 59800) {
      statusLine = host.ScreenText(23, 2, 79);
      host.otherRun.reset();
    }
  };
  EXPECT_EQ(host.RunAgain(), 0);
  // In a terminal the wait counts its seconds on the status line.
  EXPECT_EQ(statusLine,
            "Another Peltrano is working in this folder; waiting .. 59 of 60 seconds" + std::string(7, ' '));
  EXPECT_EQ(host.output->err, "");
  EXPECT_EQ(host.outcome.OutputLines(), std::vector<std::string>{"Done!  See PELTRANO.RPT for statistics."});
  EXPECT_EQ(host.ReadFile("PELTRANO.001"), "\"RIME\",\" 1\"\r\n");
  EXPECT_FALSE(host.Exists("PELTRANO.ERR"));
}

// The folder is held from its take to its release, and a menu action's
// hold of the released folder for one change until that hold ends.
TEST(FolderLockInProcess, TheFolderIsLockedWhileHeldAndWhileAnActionHoldsItForOneChange) {
  testsupport::FakeHost host;
  std::unique_ptr<platform::LockFile> probe;
  auto busy = [&] {
    probe.reset();
    return platform::LockFile::TryLock("PELTRANO.LCK", probe).outcome == platform::LockFile::Outcome::kBusy;
  };
  core::Result<store::DataFolder> folder = store::DataFolder::Take(host, {});
  ASSERT_TRUE(folder.ok());
  EXPECT_TRUE(busy());
  folder->Release();
  EXPECT_FALSE(busy());
  probe.reset();
  {
    core::Result<store::FolderHold> hold = folder->HoldForOneChange({});
    ASSERT_TRUE(hold.ok());
    EXPECT_TRUE(busy());
  }
  EXPECT_FALSE(busy());
  probe.reset();
  testsupport::ExpectOk(folder->TakeAgain({}));
  EXPECT_TRUE(busy());
}

}  // namespace

namespace {

// How a wait for a busy folder ends is the status it hands back: the
// failure of a minute's wait, the sysop's giving up, a signal.
TEST(FolderLockInProcess, EachEndOfABusyWaitIsItsStatusNotAnUnwinding) {
  struct Case {
    const char* what;
    bool giveUp;
    int signal;
    int errorNumber;  // 0: given up
    std::int64_t waitedMs;
  } cases[] = {
      {"the minute is up", false, 0, 70, 60000},
      {"Esc", true, 0, 0, 0},
      {"SIGTERM", false, 15, 128 + 15, 0},
  };
  for (const Case& c : cases) {
    LockedRunHost host;
    std::vector<int> shown;
    if (c.signal) platform::NoteSignal(c.signal);
    core::Result<std::unique_ptr<platform::LockFile>> lock = core::TakeDataFolderLock(
        host.machine, [&](int seconds) { shown.push_back(seconds); }, [&] { return c.giveUp; });
    platform::ClearPendingSignal();
    ASSERT_FALSE(lock.ok()) << c.what;
    EXPECT_EQ(host.timer->now, c.waitedMs) << c.what;
    if (!c.errorNumber) {
      EXPECT_TRUE(lock.status().givenUp()) << c.what;
      EXPECT_EQ(shown.back(), -1) << c.what;  // the status line is the menu's again
      continue;
    }
    ASSERT_FALSE(lock.status().givenUp()) << c.what;
    EXPECT_EQ(lock.status().failure().errorNumber, c.errorNumber) << c.what;
    EXPECT_EQ(lock.status().failure().location, c.signal ? 900 : 330) << c.what;
  }
}

}  // namespace

namespace {

// The menu's lock file, hard-linked to a file elsewhere, is neither opened
// nor locked: the menu is refused with the reason, and the file is as it
// was.
TEST(FolderLockInProcess, AHardLinkAtTheMenusLockFileIsRefused) {
  testsupport::RunHost host("");
  const std::string outside = host.dir + "/outside";
  host.WriteFile("outside", "elsewhere");
  ASSERT_EQ(link(outside.c_str(), "PELTRANO.MNU"), 0);
  core::MenuLock lock;
  core::Result<bool> taken = lock.Take(host.machine.files());
  ASSERT_FALSE(taken.ok());
  const core::Failure& failure = taken.status().failure();
  EXPECT_EQ(failure.location, 335);
  EXPECT_NE(failure.message.find("PELTRANO.MNU in "), std::string::npos) << failure.message;
  EXPECT_NE(failure.message.find(" is a hard link"), std::string::npos) << failure.message;
  EXPECT_EQ(host.ReadFile("outside"), "elsewhere");
}

// Whoever may write the folder can take the lock file away from under its
// holder: removed, or replaced by another file.
struct LockFileTakenAway {
  const char* what;
  void (*takeAway)(const char* name);
};
const LockFileTakenAway kTakenAway[] = {
    {"removed", [](const char* name) { std::filesystem::remove(name); }},
    {"replaced",
     [](const char* name) {
       std::FILE* other = std::fopen("other", "w");
       std::fclose(other);
       std::filesystem::rename("other", name);
     }},
};

// Another run holds the folder; its PELTRANO.LCK goes: this run still waits
// for it, and counts once, when it ends.
TEST(FolderLockInProcess, ALockFileRemovedOrReplacedUnderItsHolderStillKeepsTheNextRunWaiting) {
  for (const LockFileTakenAway& away : kTakenAway) {
    SCOPED_TRACE(away.what);
    LockedRunHost host;
    away.takeAway("PELTRANO.LCK");
    host.timer->onSleep = [&] {
      if (host.timer->now == 5000) {
        EXPECT_FALSE(host.Exists("PELTRANO.001"));
        host.otherRun.reset();
      }
    };
    EXPECT_EQ(host.RunAgain(), 0);
    EXPECT_GE(host.timer->now, 5000);
    EXPECT_EQ(host.ReadFile("PELTRANO.001"), "\"RIME\",\" 1\"\r\n");
  }
}

// The host's files, with something done once as the list is read, which
// the run does holding the folder's lock.
class ActingAtTheList : public testsupport::FaultyFileSystem {
 public:
  using FaultyFileSystem::FaultyFileSystem;
  std::function<void()> act;
  int OpenRegularInput(const std::string& path, std::unique_ptr<platform::InputStream>& stream) override {
    if (act && path.ends_with("PELTRANO.LST")) std::exchange(act, {})();
    return FaultyFileSystem::OpenRegularInput(path, stream);
  }
};

// A run whose PELTRANO.LCK goes while it counts may have had a program
// that looks only at the lock file beside it: it makes nothing of its
// change, and says so; run again, it counts once.
TEST(FolderLockInProcess, ARunThatFindsItsLockFileRemovedOrReplacedMakesNothing) {
  for (const LockFileTakenAway& away : kTakenAway) {
    SCOPED_TRACE(away.what);
    LockedRunHost host;
    host.otherRun.reset();
    auto acting = std::make_unique<ActingAtTheList>(std::move(host.machine.services().files));
    ActingAtTheList* files = acting.get();
    host.machine.services().files = std::move(acting);
    bool takenAway = false;
    files->act = [&] {
      away.takeAway("PELTRANO.LCK");
      takenAway = true;
    };
    const std::vector<std::string> before = host.Names();
    EXPECT_EQ(host.RunAgain(), 1);
    ASSERT_TRUE(takenAway);
    const std::string folder = core::DataFolderName(host.machine.files());
    ASSERT_FALSE(host.outcome.ErrorLines().empty());
    EXPECT_EQ(host.outcome.ErrorLines().front(),
              "PELTRANO.LCK in " + folder +
                  " was removed or replaced while this run held it, so another program may have changed the folder "
                  "meanwhile: this run's change was not made, and nothing was changed. Leave the lock files alone, "
                  "and run again.");
    std::string log = host.ReadFile("PELTRANO.ERR");
    EXPECT_NE(log.find("Peltrano Error 75 at Program Line 332 on "), std::string::npos) << log;
    for (const char* made : {"PELTRANO.001", "PELTRANO.RPT", "PELTRANO.CNF", "PELTRANO.001.NEW", "PELTRANO.JNL"})
      EXPECT_FALSE(host.Exists(made)) << made;
    EXPECT_EQ(host.RunAgain(), 0);
    EXPECT_EQ(host.ReadFile("PELTRANO.001"), "\"RIME\",\" 1\"\r\n");
  }
}

// A menu open in the folder, its PELTRANO.MNU taken away: a second menu is
// still refused, and a statistics run still runs beside it.
TEST(FolderLockInProcess, AMenuLockFileRemovedOrReplacedStillKeepsASecondMenuOut) {
  for (const LockFileTakenAway& away : kTakenAway) {
    SCOPED_TRACE(away.what);
    LockedRunHost host;
    host.otherRun.reset();
    std::unique_ptr<platform::LockFile> openMenu;
    ASSERT_EQ(platform::LockFile::TryLock("PELTRANO.MNU", openMenu, platform::LockFile::Kind::kMenu).outcome,
              platform::LockFile::Outcome::kAcquired);
    away.takeAway("PELTRANO.MNU");
    host.invocation = std::make_unique<app::Invocation>(host.machine);
    host.outcome = app::RunProgram({"/F=PCBOARD.DAT", "/M"}, *host.invocation);
    EXPECT_EQ(host.outcome.exitStatus, 1);
    EXPECT_EQ(host.outcome.ErrorLines(), std::vector<std::string>{"Another Peltrano menu is open in " +
                                                                  core::DataFolderName(host.machine.files()) + "."});
    EXPECT_EQ(host.RunAgain(), 0);
    EXPECT_EQ(host.ReadFile("PELTRANO.001"), "\"RIME\",\" 1\"\r\n");
  }
}

}  // namespace
