// No read waits without end: one read of a file that takes longer than the
// limit is given up (24, device time-out). The host's steady clock decides,
// so a test's clock that moves by itself stands for a read that hangs.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/file_system.h"
#include "support/process.h"
#include "support/run_fixture.h"

namespace {

using testsupport::TempDir;

// A steady clock that moves `step` microseconds at each reading: a read
// measured by it takes that long.
struct MovingClock {
  std::int64_t now = 0;
  std::int64_t step = 0;
  std::int64_t Read() { return now += step; }
};

int FirstRead(platform::FileSystem& files, const std::string& path, bool range) {
  std::unique_ptr<platform::InputStream> stream;
  std::shared_ptr<platform::OpenFile> file;
  platform::SpecialFile special = platform::SpecialFile::kNone;
  int error = range ? files.OpenToRead(path, file, special) : files.OpenInput(path, stream);
  if (!error && range) error = file->OpenRange(0, 100, stream);
  if (error) return error;
  char bytes[16];
  std::size_t got = 0;
  return stream->Read(bytes, sizeof bytes, got);
}

TEST(ReadTimeLimit, AReadThatTakesLongerThanTheLimitIsGivenUp) {
  TempDir dir;
  dir.Write("CALLER", "12-20-26 (08:14) ANN LEE (X)\r\n");
  struct Case {
    std::int64_t readTakes;
    int result;
  } cases[] = {
      {0, platform::err::kNone},
      {platform::kReadTimeLimitMicroseconds - 1, platform::err::kNone},
      {platform::kReadTimeLimitMicroseconds, platform::err::kDeviceTimeout},
      {platform::kReadTimeLimitMicroseconds + 60'000'000, platform::err::kDeviceTimeout},
  };
  for (const Case& c : cases)
    for (bool range : {false, true}) {
      MovingClock clock;
      clock.step = c.readTakes;
      platform::PosixFileSystem files;
      files.LimitReadTime({[&clock] { return clock.Read(); }});
      EXPECT_EQ(FirstRead(files, dir.path() + "/CALLER", range), c.result) << c.readTakes << " range " << range;
    }
}

TEST(ReadTimeLimit, WithoutAClockNothingIsLimited) {
  TempDir dir;
  dir.Write("CALLER", "x\r\n");
  platform::PosixFileSystem files;
  EXPECT_EQ(FirstRead(files, dir.path() + "/CALLER", false), platform::err::kNone);
}

// A host clock that runs away (each reading `step` on) while `file` is the
// one file of its folder, the lock apart, that the process holds open: a read of it then
// takes that long, and a read of any other file does not.
class RunningAwayWhileOpen : public testsupport::FixedClock {
 public:
  std::string file;
  std::int64_t step = 0;
  std::int64_t SteadyMicroseconds() override {
    if (HoldsOnlyItOpen()) steadyMicroseconds += step;
    return steadyMicroseconds;
  }

 private:
  bool HoldsOnlyItOpen() const {
    const std::string folder = std::filesystem::path(file).parent_path().string() + "/";
    std::error_code ignored;
    int open = 0;
    bool it = false;
    for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd", ignored)) {
      std::string target = std::filesystem::read_symlink(fd.path(), ignored).string();
      // The data folder's lock is held throughout.
      if (!target.starts_with(folder) || target == folder + "PELTRANO.LCK") continue;
      ++open;
      it = it || target == file;
    }
    return it && open == 1;
  }
};

// The input read before it, PCBOARD.DAT, is a tolerant read: its items
// stay empty, with the run's message.
TEST(StatisticsRun, AReadThatTakesTooLongEndsTheRunWithNothingChanged) {
  struct Case {
    const char* file;
    std::string err;  // what the run says
  } cases[] = {
      {"CALLER", ""},
      {"PCBOARD.DAT", "A file is locked.  Try again later."},
  };
  for (const Case& c : cases) {
    testsupport::RunHost host("\"ANN LEE\",\"001\"\r\n");
    auto owned = std::make_unique<RunningAwayWhileOpen>();
    owned->file = std::filesystem::canonical(host.dir).string() + "/" + c.file;
    owned->step = platform::kReadTimeLimitMicroseconds;
    host.machine.services().clock = std::move(owned);
    host.WriteFile("PELTRANO.001", "\"A\",\" 4\"\r\n");
    EXPECT_EQ(host.Run(testsupport::LogOf({testsupport::CallerLine("ANN LEE"), testsupport::MessageLine("A")})), 1)
        << c.file;
    const std::string reason = "no answer in time (a read of more than 10 minutes, the keyboard or lp)";
    if (c.err.empty()) {
      // The first read of the log is the history's, which looks for what it has not yet seen.
      EXPECT_NE(host.ReadFile("PELTRANO.ERR").find("Peltrano Error 24 at Program Line 350 "), std::string::npos)
          << host.ReadFile("PELTRANO.ERR");
      ASSERT_FALSE(host.outcome.ErrorLines().empty());
      EXPECT_EQ(host.outcome.ErrorLines().back(),
                "peltrano: " + std::filesystem::canonical(host.dir).string() + "/CALLER: " + reason);
    } else {
      ASSERT_FALSE(host.outcome.ErrorLines().empty());
      EXPECT_EQ(host.outcome.ErrorLines().front(), c.err);
    }
    EXPECT_EQ(host.ReadFile("PELTRANO.001"), "\"A\",\" 4\"\r\n") << c.file;
    EXPECT_FALSE(host.Exists("PELTRANO.CNF")) << c.file;
    EXPECT_FALSE(host.Exists("PELTRANO.RPT")) << c.file;
  }
}

}  // namespace
