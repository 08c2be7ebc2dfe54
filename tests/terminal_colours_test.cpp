#include "platform/terminal_colours.h"

#include <gtest/gtest.h>

namespace {

using platform::TermCaps;

constexpr TermCaps kSixteenBlink{16, true}, kSixteen{16, false};
constexpr TermCaps kEightBlink{8, true}, kEight{8, false};
constexpr TermCaps kMonoBlink{0, true}, kMono{0, false};

TEST(TerminalColours, EachTerminalKindShowsTheAttributeAsItCan) {
  struct Case {
    const char* what;
    int attribute;
    TermCaps caps;
    const char* sgr;
  } cases[] = {
      // The PC's order of red and blue is the other way round in ANSI.
      {"7 on 0, 16 colours", 0x07, kSixteen, "\x1b[0;37;40m"},
      {"4 on 1, 16 colours", 0x14, kSixteen, "\x1b[0;31;44m"},
      {"1 on 4, 8 colours", 0x41, kEight, "\x1b[0;34;41m"},
      {"0 on 7, 16 colours", 0x70, kSixteen, "\x1b[0;30;47m"},
      // Bright foregrounds: their own colours with 16, bold with 8 or none.
      {"15 on 2, 16 colours", 0x2F, kSixteen, "\x1b[0;97;42m"},
      {"15 on 2, 8 colours", 0x2F, kEight, "\x1b[0;1;37;42m"},
      {"15 on 2, no colours", 0x2F, kMono, "\x1b[0;1m"},
      {"14 on 1, 16 colours", 0x1E, kSixteenBlink, "\x1b[0;93;44m"},
      {"14 on 1, 8 colours", 0x1E, kEightBlink, "\x1b[0;1;33;44m"},
      {"8 on 0, 16 colours", 0x08, kSixteen, "\x1b[0;90;40m"},
      {"8 on 0, no colours", 0x08, kMono, "\x1b[0;1m"},
      // Without colours, black on a coloured background is reversed.
      {"7 on 0, no colours", 0x07, kMono, "\x1b[0m"},
      {"0 on 7, no colours", 0x70, kMono, "\x1b[0;7m"},
      {"8 on 7, no colours", 0x78, kMono, "\x1b[0;7;1m"},
      {"0 on 0, no colours", 0x00, kMono, "\x1b[0m"},
      // Bit 7: blinking where the terminal blinks; else a bright background
      // with 16 colours, and nothing with 8 or none.
      {"blinking 4 on 1, 16 colours and blink", 0x94, kSixteenBlink, "\x1b[0;31;44;5m"},
      {"blinking 4 on 1, 16 colours", 0x94, kSixteen, "\x1b[0;31;104m"},
      {"blinking 4 on 1, 8 colours and blink", 0x94, kEightBlink, "\x1b[0;31;44;5m"},
      {"blinking 4 on 1, 8 colours", 0x94, kEight, "\x1b[0;31;44m"},
      {"blinking 4 on 1, blink only", 0x94, kMonoBlink, "\x1b[0;5m"},
      {"blinking 4 on 1, nothing", 0x94, kMono, "\x1b[0m"},
      {"blinking 0 on 7, 16 colours", 0xF0, kSixteen, "\x1b[0;30;107m"},
      {"blinking 15 on 7, 8 colours", 0xFF, kEight, "\x1b[0;1;37;47m"},
      {"blinking 0 on 7, blink only", 0xF0, kMonoBlink, "\x1b[0;7;5m"},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::SgrForAttribute(c.attribute, c.caps), c.sgr) << c.what;
}

}  // namespace
