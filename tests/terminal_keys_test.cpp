#include "platform/terminal_keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/cp437.h"
#include "platform/curses_wide.h"

namespace {

using platform::Key;
using DosKey = std::optional<Key>;

DosKey X(int scanCode) { return Key::Extended(static_cast<unsigned char>(scanCode)); }
DosKey P(unsigned char character) { return Key::Plain(character); }
constexpr std::nullopt_t kNone = std::nullopt;

TEST(TerminalKeys, FunctionKeysBecomeDosExtendedKeys) {
  struct Case {
    int cursesKey;
    DosKey dos;
  } cases[] = {
      {KEY_UP, X(72)},   {KEY_DOWN, X(80)},  {KEY_LEFT, X(75)},        {KEY_RIGHT, X(77)},   {KEY_HOME, X(71)},
      {KEY_END, X(79)},  {KEY_PPAGE, X(73)}, {KEY_NPAGE, X(81)},       {KEY_IC, X(82)},      {KEY_DC, X(83)},
      {KEY_F(1), X(59)}, {KEY_F(10), X(68)}, {KEY_BACKSPACE, P('\b')}, {KEY_ENTER, P('\r')}, {KEY_F(20), kNone},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::DosKeyForCursesKey(c.cursesKey), c.dos) << c.cursesKey;
}

TEST(TerminalKeys, EscapeSequencesCursesDoesNotKnowStillGiveTheirKeys) {
  struct Case {
    const char* parameters;
    char final;
    DosKey dos;
  } cases[] = {
      {"", 'A', X(72)},   {"", 'B', X(80)},   {"1;3", 'C', X(77)}, {"", 'H', X(71)},    {"", 'P', X(59)},
      {"3", '~', X(83)},  {"5", '~', X(73)},  {"21", '~', X(68)},  {"200", '~', kNone}, {"", 'Z', kNone},
      {"11", '~', X(59)}, {"12", '~', X(60)}, {"13", '~', X(61)},  {"14", '~', X(62)},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::DosKeyForSequence(c.parameters, c.final), c.dos) << c.final;
}

TEST(TerminalKeys, KeypadInApplicationModeGivesItsDigitsOperatorsAndEnter) {
  struct Case {
    char final;
    DosKey dos;
  } cases[] = {
      {'p', P('0')}, {'q', P('1')}, {'r', P('2')}, {'s', P('3')},  {'t', P('4')}, {'u', P('5')},
      {'v', P('6')}, {'w', P('7')}, {'x', P('8')}, {'y', P('9')},  {'n', P('.')}, {'k', P('+')},
      {'m', P('-')}, {'j', P('*')}, {'o', P('/')}, {'M', P('\r')}, {'A', kNone},  {'P', kNone},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::DosKeyForKeypad(c.final), c.dos) << c.final;
}

TEST(TerminalKeys, AltWithALetterOrDigitGivesThatKeysScanCode) {
  EXPECT_EQ(platform::DosKeyForAlt('x'), X(45));
  EXPECT_EQ(platform::DosKeyForAlt('X'), X(45));
  EXPECT_EQ(platform::DosKeyForAlt('q'), X(16));
  EXPECT_EQ(platform::DosKeyForAlt('m'), X(50));
  EXPECT_EQ(platform::DosKeyForAlt('1'), X(120));
  EXPECT_EQ(platform::DosKeyForAlt('0'), X(129));
  EXPECT_EQ(platform::DosKeyForAlt('#'), kNone);
}

TEST(TerminalKeys, TypedCharactersBecomeCodePage437Bytes) {
  struct Case {
    char32_t typed;
    DosKey dos;
  } cases[] = {
      {U'a', P('a')},       {13, P('\r')},        {27, P('\x1b')},      {9, P('\t')},
      {127, P('\b')},       {8, P('\b')},         {U'\u00FC', P(0x81)}, {U'\u00C7', P(0x80)},
      {U'\u2592', P(0xB1)}, {U'\u00A0', P(0xFF)}, {U'\u20AC', kNone},  // the euro sign has no place in code page 437
      {U'\u263A', kNone},  // nor do the control glyphs count as typed controls
      {0, kNone},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::DosKeyForCharacter(c.typed), c.dos) << int(c.typed);
}

TEST(CodePage437, EveryByteHasItsGlyph) {
  struct Case {
    unsigned char code;
    char32_t glyph;
  } cases[] = {{0, U' '},        {1, U'\u263A'},   {13, U'\u266A'},  {17, U'\u25C4'},  {27, U'\u2190'},
               {65, U'A'},       {127, U'\u2302'}, {128, U'\u00C7'}, {177, U'\u2592'}, {201, U'\u2554'},
               {205, U'\u2550'}, {219, U'\u2588'}, {255, U'\u00A0'}};
  for (const Case& c : cases) EXPECT_EQ(platform::Cp437Glyph(c.code), c.glyph) << int(c.code);
  EXPECT_EQ(platform::Cp437TextToUtf8("a\x1b[2J\xB1\n"), "a\u2190[2J\u2592\n");
}

}  // namespace
