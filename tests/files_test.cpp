// The program's files report every outcome to the caller.
#include "core/files.h"

#include <gtest/gtest.h>

#include "core/error_trap.h"
#include "platform/signals.h"
#include "support/fake_host.h"
#include "support/results.h"

namespace {

TEST(Files, OperationsReturnTheirErrorNumberAndLocation) {
  testsupport::FakeHost host;
  core::InputFile input;
  core::Failure missing = testsupport::FailureOf(input.Open(host.machine.files(), "NOFILE", 210));
  EXPECT_EQ(missing.errorNumber, 53);
  EXPECT_EQ(missing.location, 210);
  EXPECT_EQ(testsupport::FailureOf(core::DeleteFile(host.machine.files(), "NOFILE", 245)).errorNumber, 53);
  EXPECT_EQ(testsupport::FailureOf(core::RenameFile(host.machine.files(), "NOFILE", "OTHER", 215)).errorNumber, 53);
  // A missing folder has its own number, 76, so a caller can tell it from the 53 of a missing
  // file.
  EXPECT_EQ(testsupport::FailureOf(input.Open(host.machine.files(), "NOFOLDER\\FILE", 230)).errorNumber, 76);

  host.WriteFile("SHORT", "A");
  ASSERT_FALSE(input.Open(host.machine.files(), "SHORT", 120).failed());
  std::string item;
  // SHORT has no line ending, so an item cut off by the end of the file still counts as read; only
  // the next read fails.
  EXPECT_FALSE(input.ReadItem(item, 120).failed());
  core::Failure pastEnd = testsupport::FailureOf(input.ReadItem(item, 120));
  EXPECT_EQ(pastEnd.errorNumber, 62);
  EXPECT_EQ(pastEnd.location, 120);
  EXPECT_EQ(item, "A");  // a failed read leaves the target as it was
}

TEST(Files, WritingToAFileThatIsNotOpenIsAFailureNotANothing) {
  testsupport::FakeHost host;
  core::OutputFile file;
  file.SetLocation(410);
  // The braced list makes all four calls, left to right, before the loop checks the first result.
  // None takes a location, so 410 can only come from SetLocation.
  for (const core::Status& result : {file.Write("text"), file.WriteLine("text"), file.FinishWriting(), file.Close()}) {
    EXPECT_EQ(testsupport::FailureOf(result).errorNumber, 52);
    EXPECT_EQ(testsupport::FailureOf(result).location, 410);
  }
}

TEST(Files, APendingSignalIsTheFailureOfEveryReadBeforeItReads) {
  testsupport::FakeHost host;
  host.WriteFile("PAIRS", "\"A\",\"B\"\r\n");
  // Each pass opens its own InputFile, so both kinds of read start at the first byte.
  for (bool item : {true, false}) {
    core::InputFile input;
    ASSERT_FALSE(input.Open(host.machine.files(), "PAIRS", 250).failed());
    // Noted only after Open has succeeded, so the failure is the read's own.
    platform::NoteSignal(15);
    std::string text;
    core::Failure read = testsupport::FailureOf(item ? input.ReadItem(text, 250) : input.ReadLine(text, 320));
    EXPECT_EQ(read.errorNumber, 128 + 15);
    // The signal's location replaces the 250 or 320 the caller passed.
    EXPECT_EQ(read.location, 900);
    EXPECT_EQ(text, "") << "read on";
    // The pending signal belongs to no host or file object, so it would outlast this pass if left
    // set.
    platform::ClearPendingSignal();
  }
}

}  // namespace
