/*
 * Checks line editing at a prompt, the cutting of the first item from a typed line, and the wait
 * for a single key, all on a fake host. Keys are queued before the call, because the prompt runs
 * through to its carriage return in one go. The tests then compare the returned text with the
 * screen cells, since an edit must change both alike.
 */
#include "textui/prompt_input.h"

#include <gtest/gtest.h>

#include <string>

#include "core/error_trap.h"
#include "core/interaction.h"
#include "core/text.h"
#include "platform/signals.h"
#include "support/fake_host.h"
#include "support/results.h"

namespace {

constexpr int kLeft = 75;

struct PromptTest : ::testing::Test {
  testsupport::FakeHost host;
  platform::Console& console = host.machine.console();
  PromptTest() {
    console.SetColors(14, 1);
    console.Locate(23, 2);
  }
};

TEST_F(PromptTest, EchoesTheTypedLineAfterThePromptAndEndsTheLine) {
  host.keys->Type("john doe\r");
  EXPECT_EQ(testsupport::Ok(textui::PromptInput(host, "Name")), "john doe");
  EXPECT_EQ(host.ScreenText(23, 2, 15), "Name? john doe");
  // Column 8 holds the first echoed character, as the prompt fills columns 2 to 7. Colours 14 on 1
  // give 1 * 16 + 14 = 0x1E.
  EXPECT_EQ(host.AttrAt(23, 8), 0x1E);
  EXPECT_EQ(console.Row(), 24);
  EXPECT_EQ(console.Column(), 1);
  EXPECT_GT(host.display->flushes, 0);  // the screen is shown before each wait
}

TEST_F(PromptTest, BackspaceAndLeftRemoveTheLastCharacterAndEscRemovesAll) {
  host.keys->Type("abc\b");
  host.keys->Extended(kLeft);
  // The line goes abc, ab, a, axy, then empty at Esc, and ends as ok. Column 7 held c and later y,
  // so the blanks expected there show that removal also wipes the screen.
  host.keys->Type("xy\x1bok\r");
  EXPECT_EQ(testsupport::Ok(textui::PromptInput(host, "P")), "ok");
  EXPECT_EQ(host.ScreenText(23, 2, 8), "P? ok  ");
}

TEST_F(PromptTest, RemovingAtTheStartOrOtherExtendedKeysChangeNothing) {
  host.keys->Type("\b");
  host.keys->Extended(kLeft);
  host.keys->Extended(72);
  host.keys->Type("a\r");
  EXPECT_EQ(testsupport::Ok(textui::PromptInput(host, "P")), "a");
  EXPECT_EQ(host.ScreenText(23, 2, 6), "P? a ");
}

TEST_F(PromptTest, AtMost255CharactersAreStored) {
  console.Locate(1, 1);
  // The last 45 characters are dropped without ending the input, and the blank in column 19 shows
  // they are not echoed either.
  host.keys->Type(std::string(300, 'x') + "\r");
  std::string typed = testsupport::Ok(textui::PromptInput(host, "P"));
  EXPECT_EQ(typed, std::string(255, 'x'));
  // "P? " and 255 characters end in column 18 of the fourth row.
  EXPECT_EQ(host.ScreenText(4, 17, 19), "xx ");
}

TEST_F(PromptTest, RemovalStillFindsCharactersAfterTheEchoScrolledTheScreen) {
  // The prompt and "ab" fill columns 77 to 80, so "cde" lands on a new row and each removal must
  // reckon with the scrolled position.
  console.Locate(25, 77);
  host.keys->Type("abcde\b\b\b\r");
  EXPECT_EQ(testsupport::Ok(textui::PromptInput(host, "")), "ab");
  // The echo scrolled once and the line end once more: "? ab" stands on
  // row 23, and what was removed from the row below it is blank.
  EXPECT_EQ(host.ScreenText(23, 77, 80), "? ab");
  EXPECT_EQ(host.ScreenText(24, 1, 3), "   ");
}

TEST(FirstItemOfLine, SkipsLeadingSpaceAndEndsAtCommaOrQuote) {
  struct Case {
    const char* line;
    const char* item;
  } cases[] = {
      {"john doe", "john doe"},
      {"  \t\njohn", "john"},
      {"john, doe", "john"},
      {"john  ,doe", "john  "},
      {"trailing  ", "trailing  "},
      {"\"doe, john\" x", "doe, john"},
      {"\"open quote", "open quote"},
      {"", ""},
      {"   ", ""},
      {",first empty", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(core::FirstItemOfLine(c.line), c.item) << c.line;
}

TEST(WaitKey, APendingSignalEndsTheWaitAsAnInterruption) {
  testsupport::FakeHost host;
  // A key is waiting too, so this also shows that the signal takes precedence over it.
  host.keys->Type("a");
  platform::NoteSignal(15);
  core::Failure failure = testsupport::FailureOf(core::WaitKey(host));
  EXPECT_EQ(failure.errorNumber, 128 + 15);
  EXPECT_EQ(failure.location, 900);
}

TEST(WaitKey, NoKeyboardIsAFailure) {
  testsupport::FakeHost host;
  host.machine.services().keys = std::make_unique<platform::NoKeyboard>();
  core::Failure failure = testsupport::FailureOf(core::WaitKey(host));
  EXPECT_EQ(failure.errorNumber, 24);
  EXPECT_EQ(failure.location, 530);
}

}  // namespace
