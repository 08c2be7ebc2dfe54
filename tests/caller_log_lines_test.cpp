// The caller log's line kinds, caller names and conference labels.
#include <gtest/gtest.h>

#include "stats/caller_log_lines.h"

namespace {

using stats::LineKind;

// Column 18 is where "12-20-26 (08:14) " ends.
constexpr const char* kStamp = "12-20-26 (08:14) ";

TEST(LineKinds, TheFirstTestThatAppliesDecides) {
  struct Case {
    std::string line;
    LineKind kind;
  } cases[] = {
      {"******************************", LineKind::kSeparator},
      {"****** Off Normally (", LineKind::kSeparator},
      {"      Off Normally (08:59)", LineKind::kLogoff},
      {std::string(kStamp) + "Off Abnormally (X)", LineKind::kLogoff},
      {"xOff Automatically", LineKind::kLogoff},
      {"      off normally", LineKind::kSixBlank},  // tests are case-sensitive
      {"      Message Left: MAIN #1 (To: ALL)", LineKind::kSixBlank},
      {"      (", LineKind::kSixBlank},
      {"     Message Left: MAIN #1 (To: ALL)", LineKind::kCaller},  // five blanks
      {std::string(kStamp) + "JOHN DOE (SPRINGFIELD, IL)", LineKind::kCaller},
      {std::string(kStamp) + "(", LineKind::kCaller},
      {"(((((((((((((((((", LineKind::kOther},  // 17 characters: none at column 18
      {"12-20-26 (08:14) JOHN DOE", LineKind::kOther},
      {"", LineKind::kOther},
      {"*****", LineKind::kOther},
  };
  for (const auto& c : cases) EXPECT_EQ(stats::KindOfLine(c.line, 18), c.kind) << c.line;
}

TEST(LineKinds, ALogoffTextIsFoundAtEveryPlaceOfLinesOfEveryLength) {
  // Caller lines are searched for the logoff texts sixteen places at a time.
  for (std::string_view text : {"Off Normally", "Off Abnormally", "Off Automatically"}) {
    for (std::size_t length = text.size(); length <= 80; ++length) {
      for (std::size_t at = 0; at + text.size() <= length; ++at) {
        std::string line(length, 'O');  // capital O everywhere, "Of" nowhere else
        line.replace(at, text.size(), text);
        ASSERT_EQ(stats::KindOfLine(line, 18), LineKind::kLogoff) << line;
        line[at + 4] = 'x';  // "Off " stays, the rest not a logoff text
        ASSERT_NE(stats::KindOfLine(line, 18), LineKind::kLogoff) << line;
      }
    }
  }
}

TEST(LineKinds, TheAlternateLayoutLooksForTheParenthesisFromColumn22) {
  std::string line = "12-20-26 (08:14) ABC(";  // "(" in column 21
  EXPECT_EQ(stats::KindOfLine(line, stats::NameColumn(false)), LineKind::kCaller);
  EXPECT_EQ(stats::KindOfLine(line, stats::NameColumn(true)), LineKind::kOther);
  EXPECT_EQ(stats::NameColumn(true), 22);
}

TEST(CallerNames, ColumnsFromTheNameColumnUpToTwoBeforeTheParenthesis) {
  struct Case {
    std::string line;
    int column;
    std::string name;
  } cases[] = {
      {std::string(kStamp) + "John Doe (SPRINGFIELD, IL)", 18, "JOHN DOE"},
      {std::string(kStamp) + "JOHN DOE(X)", 18, "JOHN DO"},  // the character before "(" goes too
      {std::string(kStamp) + "(X)", 18, ""},                  // "(" in the name column
      {std::string(kStamp) + "A(X)", 18, ""},                 // "(" in the column after it
      {std::string(kStamp) + "AB(X)", 18, "A"},
      {std::string(kStamp) + "j\x84rg \x94z (X) (Y)", 18, "J\x8eRG \x99Z"},
      {"12-20-26 (08:14)     MARY SMITH (NY)", 22, "MARY SMITH"},
      {std::string(kStamp) + std::string(200, 'a') + " (X)", 18, std::string(200, 'A')},
  };
  for (const auto& c : cases) EXPECT_EQ(stats::CallerName(c.line, c.column), c.name) << c.line;
}

TEST(ConferenceLabels, FromColumn21UpToTwoBeforeTheFirstHashOrParenthesis) {
  struct Case {
    std::string line;
    bool taken;
    std::string label;
  } cases[] = {
      {"      Message Left: Main Board #1005 (To: ALL)", true, "MAIN BOARD"},
      {"      Message Left: FIDONET (To: ALL) #12", true, "FIDONET"},
      {"      Message Left: #1 (To: ALL)", true, ""},    // "#" in column 21
      {"      Message Left: X#1", true, ""},             // "#" in column 22
      {"      Message Left:   INTELEC #3", true, "  INTELEC"},  // always column 21
      {"      Message Left: MAIN BOARD", false, ""},     // neither: no label
      {"      Message Left:", false, ""},
      {"", false, ""},
  };
  for (const auto& c : cases) {
    std::string label = "unchanged";
    EXPECT_EQ(stats::ConferenceLabel(c.line, label), c.taken) << c.line;
    if (c.taken) {
      EXPECT_EQ(label, c.label) << c.line;
    }
  }
}

}  // namespace
