// The caller log is opened once, before the data folder's lock: opened, or
// unavailable with the failure the run reports as " Unavailable." (PCBoard
// may hold it locked), or refused outright when no file stands at its name.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "core/locations.h"
#include "stats/statistics_run.h"
#include "support/fake_host.h"
#include "support/results.h"

namespace {

// kUnavailable is still a successful status, with the failure kept in the log's `unavailable`;
// kRefused is a failed status that leaves both `file` and `unavailable` unset.
enum class Opening { kOpened, kUnavailable, kRefused };

// Each row puts something at the name CALLER and says which of the three ways the opening must go.
// The error number and location are compared only for the last two ways; the zeros of the first
// row are not looked at.
TEST(CallerLogOpen, TheLogIsOpenedUnavailableOrRefused) {
  struct Case {
    const char* what;
    std::function<void(testsupport::FakeHost&)> place;
    Opening opening;
    int errorNumber;
    int location;
  } cases[] = {
      {"a file", [](testsupport::FakeHost& host) { host.WriteFile("CALLER", "line\r\n"); }, Opening::kOpened, 0, 0},
      {"nothing at its name", [](testsupport::FakeHost&) {}, Opening::kUnavailable, 53, core::loc::kCallerLogOpen},
      {"a file that may not be read",
       [](testsupport::FakeHost& host) {
         host.WriteFile("CALLER", "line\r\n");
         chmod("CALLER", 0);
       },
       Opening::kUnavailable, 70, core::loc::kCallerLogOpen},
      {"a FIFO", [](testsupport::FakeHost&) { mkfifo("CALLER", 0600); }, Opening::kRefused, 75,
       core::loc::kCallerLogNotAFile},
  };
  for (const Case& c : cases) {
    // A new host for each row, made before `place` runs, because chmod and mkfifo use the bare
    // name CALLER and depend on the current directory being the host's folder.
    testsupport::FakeHost host;
    c.place(host);
    // Permission bits do not stop root, so the file with mode 0 would open; error 70 marks that
    // one row.
    if (c.opening == Opening::kUnavailable && c.errorNumber == 70 && geteuid() == 0) continue;  // root reads it
    stats::RunSettings settings;
    settings.callerLogPath = "CALLER";
    stats::OpenedCallerLog log;
    core::Status opened = stats::OpenCallerLogFirst(host.machine, settings, log);
    switch (c.opening) {
      case Opening::kOpened:
        testsupport::ExpectOk(opened);
        EXPECT_TRUE(log.file) << c.what;
        EXPECT_FALSE(log.unavailable) << c.what;
        break;
      case Opening::kUnavailable:
        testsupport::ExpectOk(opened);
        EXPECT_FALSE(log.file) << c.what;
        // ASSERT, not EXPECT, since the next lines dereference it.
        ASSERT_TRUE(log.unavailable) << c.what;
        EXPECT_EQ(log.unavailable->errorNumber, c.errorNumber) << c.what;
        EXPECT_EQ(log.unavailable->location, c.location) << c.what;
        break;
      case Opening::kRefused:
        // Opening a FIFO for reading normally waits for a writer, and none comes here, so the
        // refusal must be reached without such a wait.
        EXPECT_EQ(testsupport::FailureOf(opened).errorNumber, c.errorNumber) << c.what;
        EXPECT_EQ(testsupport::FailureOf(opened).location, c.location) << c.what;
        EXPECT_FALSE(log.file) << c.what;
        EXPECT_FALSE(log.unavailable) << c.what;
        break;
    }
  }
}

}  // namespace
