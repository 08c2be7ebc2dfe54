#include "core/text.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(UpperCasing, LettersAndCodePage437AccentsOnly) {
  EXPECT_EQ(core::UpperCase("john doe 1990"), "JOHN DOE 1990");
  const std::string lower = "\x84\x94\x81\x82\xa4\x86\x87";
  EXPECT_EQ(core::UpperCase(lower), "\x8e\x99\x9a\x90\xa5\x8f\x80");
  EXPECT_EQ(core::UpperCase("\xe1\xa0{}"), "\xe1\xa0{}");  // other bytes stay
}

TEST(UpperCase, EveryByteInEveryPlaceOfTextsOfEveryLengthFollowsTheRule) {
  // Texts are upper-cased eight bytes at a time where they can be.
  std::string expected;
  for (int length = 0; length <= 20; ++length) {
    for (int byte = 0; byte < 256; ++byte) {
      for (int place = 0; place < length; ++place) {
        std::string text(static_cast<std::size_t>(length), 'q');
        text[static_cast<std::size_t>(place)] = static_cast<char>(byte);
        std::string result = "left over";
        core::UpperCaseInto(text, result);
        expected.assign(static_cast<std::size_t>(length), 'Q');
        expected[static_cast<std::size_t>(place)] =
            static_cast<char>(core::UpperCaseByte(static_cast<unsigned char>(byte)));
        ASSERT_EQ(result, expected) << "byte " << byte << " at " << place << " of " << length;
      }
    }
  }
}

TEST(NumberForms, PrintedNumberAndCountText) {
  EXPECT_EQ(core::PrintedNumber(20), " 20 ");
  EXPECT_EQ(core::PrintedNumber(0), " 0 ");
  EXPECT_EQ(core::PrintedNumber(-3), "-3 ");
  EXPECT_EQ(core::PrintedNumber(100000), " 100000 ");
  EXPECT_EQ(core::CountText(12), " 12");
}

TEST(NumberForms, CountTextInTheCallersRoomIsTheSameText) {
  for (core::Number value : {core::Number{0}, core::Number{7}, core::Number{-7}, core::Number{32768},
                             std::numeric_limits<core::Number>::max(), std::numeric_limits<core::Number>::min()}) {
    core::CountTextRoom room;
    EXPECT_EQ(core::CountText(value, room), core::CountText(value)) << value;
  }
}

TEST(NumberForms, CountValueSkipsBlanksAndStopsAtNonDigits) {
  struct Case {
    const char* text;
    core::Number value;
  } cases[] = {{" 5", 5}, {"12", 12}, {"   40000", 40000}, {"", 0}, {"abc", 0}, {" 7x", 7}, {"-2", -2}};
  for (const auto& c : cases) EXPECT_EQ(core::CountValue(c.text), c.value) << c.text;
}

TEST(NumberForms, CountsSaturateInsteadOfWrapping) {
  constexpr core::Number kMax = std::numeric_limits<core::Number>::max();
  constexpr core::Number kMin = std::numeric_limits<core::Number>::min();
  struct Case {
    const char* text;
    core::Number value;
  } cases[] = {{" 9223372036854775807", kMax},     {" 9223372036854775808", kMax},
               {" 99999999999999999999999", kMax}, {" 922337203685477580", 922337203685477580},
               {"-9223372036854775808", kMin},     {"-99999999999999999999", kMin}};
  for (const auto& c : cases) EXPECT_EQ(core::CountValue(c.text), c.value) << c.text;
  EXPECT_EQ(core::SaturatingAdd(kMax, 1), kMax);
  EXPECT_EQ(core::SaturatingAdd(kMax, kMax), kMax);
  EXPECT_EQ(core::SaturatingAdd(kMin, -1), kMin);
  EXPECT_EQ(core::SaturatingAdd(40, 2), 42);
}

}  // namespace
