// Where the platform's error numbers become failures: 0 is no failure, 53
// is the one a tolerant read may call normal, and a signal that cut a read
// short is its failure, naming no file.
#include "core/file_outcome.h"

#include <gtest/gtest.h>

#include <csignal>

#include "platform/signals.h"

namespace {

// Each row hands an error number to ReadOutcome or FileOutcome, in some rows while a signal is
// pending, and lists the Status expected back. The pending signal lives in the platform layer,
// outside the test, so both tests note it, make their call and clear it before checking the
// result.
struct Conversion {
  const char* what;
  int error;
  bool read;
  int pendingSignal;
  bool ok;
  int errorNumber;
  int location;
  const char* path;
  bool missing;
};

TEST(FileOutcome, ThePlatformsErrorNumbersBecomeFailuresOnce) {
  // Error 0 succeeds even with a signal pending. Otherwise a pending signal replaces a read's
  // error: 53 with SIGINT gives 128 + 2 = 130 at 900 without a path, and no longer counts as
  // missing.
  const Conversion cases[] = {
      {"no error", 0, false, 0, true, 0, 0, "", false},
      {"no error while a signal is pending", 0, true, SIGTERM, true, 0, 0, "", false},
      {"a file that does not exist", 53, false, 0, false, 53, 250, "PELTRANO.CNF", true},
      {"a read past the end", 62, true, 0, false, 62, 250, "PELTRANO.CNF", false},
      {"permission denied", 70, false, 0, false, 70, 250, "PELTRANO.CNF", false},
      {"a read cut short by SIGTERM", 57, true, SIGTERM, false, 128 + SIGTERM, 900, "", false},
      {"a read cut short by SIGINT, even of a missing file", 53, true, SIGINT, false, 128 + SIGINT, 900, "", false},
      {"an operation that does not wait keeps its own error", 70, false, SIGTERM, false, 70, 250, "PELTRANO.CNF",
       false},
  };
  for (const Conversion& c : cases) {
    if (c.pendingSignal) platform::NoteSignal(c.pendingSignal);
    core::Status outcome =
        c.read ? core::ReadOutcome(c.error, 250, "PELTRANO.CNF") : core::FileOutcome(c.error, 250, "PELTRANO.CNF");
    // Cleared before the checks, since a failed ASSERT leaves the test at once and a signal still
    // pending would break the next test's first expectation.
    platform::ClearPendingSignal();
    EXPECT_EQ(outcome.ok(), c.ok) << c.what;
    EXPECT_EQ(core::IsMissing(outcome), c.missing) << c.what;
    if (c.ok) continue;
    ASSERT_TRUE(outcome.failed()) << c.what;
    EXPECT_EQ(outcome.failure().errorNumber, c.errorNumber) << c.what;
    EXPECT_EQ(outcome.failure().location, c.location) << c.what;
    EXPECT_EQ(outcome.failure().path, c.path) << c.what;
    // Only the interrupted rows expect location 900, so it tells here which failures must count as
    // interruptions.
    EXPECT_EQ(core::IsInterruption(outcome.failure()), c.location == 900) << c.what;
    EXPECT_EQ(core::TellsItsOwnCause(outcome), c.location == 900) << c.what;
  }
}

TEST(FileOutcome, APendingSignalIsTheInterruptionWithItsNumber) {
  // Holds only while no signal is pending.
  EXPECT_TRUE(core::Interruption().ok());
  platform::NoteSignal(SIGHUP);
  core::Status interrupted = core::Interruption();
  platform::ClearPendingSignal();
  ASSERT_TRUE(interrupted.failed());
  EXPECT_EQ(interrupted.failure().errorNumber, 128 + SIGHUP);
  EXPECT_EQ(interrupted.failure().location, 900);
  EXPECT_EQ(core::SignalOf(interrupted.failure()), SIGHUP);
  EXPECT_TRUE(interrupted.failure().path.empty());
}

}  // namespace
