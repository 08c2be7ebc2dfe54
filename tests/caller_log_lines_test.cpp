// The caller log's line kinds, caller names and conference labels.
#include "stats/caller_log_lines.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>

namespace {

using stats::LineKind;

// Column 18 is where "12-20-26 (08:14) " ends.
constexpr const char* kStamp = "12-20-26 (08:14) ";

// The rows pin the order of the tests by lines that two of them could claim. A separator wins over
// a logoff text, a logoff text over six leading blanks, and six blanks over a parenthesis: "
// Message Left: MAIN #1 (To: ALL)" has its "(" in column 29 and is still kSixBlank, while the same
// text after five blanks, with "(" in column 28, falls through to kCaller.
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
  // Columns count from 1, so a "(" directly after the 17 characters of kStamp is just far enough
  // right, and the "(" of the time, in column 10, does not make a caller line.
  for (const auto& c : cases) EXPECT_EQ(stats::KindOfLine(c.line, 18), c.kind) << c.line;
}

TEST(LineKinds, ALogoffTextIsFoundAtEveryPlaceOfLinesOfEveryLength) {
  // Caller lines are searched for the logoff texts sixteen places at a time.
  for (std::string_view text : {"Off Normally", "Off Abnormally", "Off Automatically"}) {
    // The shortest line has room for the text at one place only; up to 80, the text gets to start,
    // end and straddle at each offset of several blocks of sixteen and of the shorter rest after
    // them. In a line of 20, "Off Normally" is tried at places 0 to 8.
    for (std::size_t length = text.size(); length <= 80; ++length) {
      for (std::size_t at = 0; at + text.size() <= length; ++at) {
        std::string line(length, 'O');  // capital O everywhere, "Of" nowhere else
        line.replace(at, text.size(), text);
        ASSERT_EQ(stats::KindOfLine(line, 18), LineKind::kLogoff) << line;
        // Index 4 of the text is the first letter after "Off ", so "Off Normally" becomes "Off
        // xormally": a search that stopped at the common beginning of the three texts would still
        // report a logoff here.
        line[at + 4] = 'x';  // "Off " stays, the rest not a logoff text
        ASSERT_NE(stats::KindOfLine(line, 18), LineKind::kLogoff) << line;
      }
    }
  }
}

// The search is asked directly, without a name column or the other line kinds. The rows with a
// false start before a real text, such as "Offf Normally Off Normally", require it to go on after
// a candidate fails; the ones cut short at the line's end require it not to match beyond the last
// character.
TEST(LineKinds, OnlyTheWholeLogoffTextMakesALogoffLine) {
  struct Case {
    std::string line;
    bool logoff;
  } cases[] = {
      {"Off Normally", true},
      {"OOff Abnormally", true},                // the pair after a first "O"
      {"ff Normally Off Automatically", true},  // a pair without its "O" first
      {"Offf Normally Off Normally", true},
      {std::string(40, ' ') + "Off Automatically", true},  // ends where the line does
      {std::string(17, 'x') + "Off Normally", true},
      {"ffOff Normally", true},
      {"Off Normall", false},  // cut short
      {std::string(40, ' ') + "Off Automaticall", false},
      {"Of Normally", false},
      {"OffNormally", false},
      {"Off  Normally", false},
      {"off Normally", false},
      {"OFF NORMALLY", false},
      {"Offf Normally", false},
      {"ff Normally", false},
      {std::string(kStamp) + "JEFF OFFUTT (OFFERLE, KS)", false},
      {"      Off normally (08:59)", false},
      {"", false},
      {"f", false},
      {"ff", false},
  };
  for (const auto& c : cases) EXPECT_EQ(stats::HoldsLogoffText(c.line), c.logoff) << c.line;
}

// In "x Left: Message Left:" the end of the text occurs once too early, and the search has to
// continue past it. "Left:" and "ft:" hold only that end, with no room before it for the rest, so
// a match must not be assumed from the tail or looked for before the line's start.
TEST(LineKinds, OnlyTheWholeMessageTextRecordsAMessage) {
  struct Case {
    std::string line;
    bool message;
  } cases[] = {
      {"      Message Left: MAIN #1 (To: ALL)", true},
      {"Message Left:", true},
      {"MMessage Left:", true},
      {"x Left: Message Left:", true},
      {std::string(50, ' ') + "Message Left:", true},  // ends where the line does
      {"      Message Left MAIN #1 (To: ALL)", false},
      {"      message Left: MAIN #1", false},
      {"      Message left: MAIN #1", false},
      {"      Message Lefts: MAIN #1", false},
      {std::string(50, ' ') + "Message Left", false},
      {"ft:", false},
      {"Left:", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(stats::RecordsMessage(c.line), c.message) << c.line;
}

// The counterpart of the fill with "O": here false candidates surround the text on both sides, so
// the true one has to be picked out from an unbroken row of them.
TEST(LineKinds, ALogoffTextIsFoundAmongPairsOfItsBytesEverywhere) {
  // Lines of "f": the pair the texts are looked for by stands at every place.
  for (std::string_view text : {"Off Normally", "Off Abnormally", "Off Automatically"}) {
    for (std::size_t length = text.size(); length <= 80; ++length) {
      // Checked before a text is put in, so that a hit below can come only from the text and not
      // from the fill.
      ASSERT_FALSE(stats::HoldsLogoffText(std::string(length, 'f')));
      for (std::size_t at = 0; at + text.size() <= length; ++at) {
        std::string line(length, 'f');
        line.replace(at, text.size(), text);
        ASSERT_TRUE(stats::HoldsLogoffText(line)) << line;
        // Only the capital is lost, and "ff" stays where it was: "off Normally" must be turned
        // down by the letter before the pair.
        line[at] = 'o';
        ASSERT_FALSE(stats::HoldsLogoffText(line)) << line;
      }
    }
  }
}

TEST(LineKinds, AMessageTextIsFoundAtEveryPlaceOfLinesOfEveryLength) {
  const std::string_view text = "Message Left:";
  for (std::size_t length = text.size(); length <= 80; ++length) {
    for (std::size_t at = 0; at + text.size() <= length; ++at) {
      std::string line(length, 'f');  // "f" everywhere, "ft" nowhere else
      line.replace(at, text.size(), text);
      ASSERT_TRUE(stats::RecordsMessage(line)) << line;
      // Index 12 is the colon, the last of the text's 13 characters, so this fails only if the
      // whole text is compared up to its end.
      line[at + 12] = ';';
      ASSERT_FALSE(stats::RecordsMessage(line)) << line;
    }
  }
}

// KindOfCallLine has to agree with HoldsLogoffText and RecordsMessage asked one after the other.
// Those two are the reference here, so a change to either of them changes what this test expects.
TEST(LineKinds, ALineOfACallIsToldInOneSearchAsByEachText) {
  // Random lines of the texts' bytes, the texts and their near-misses
  // among them, at random places.
  const std::string_view pieces[] = {"f",
                                     "ff",
                                     "ft",
                                     "O",
                                     "Off ",
                                     "Off Normally",
                                     "Off Abnormally",
                                     "Off Automatically",
                                     "Message Left:",
                                     "Message Left",
                                     "Left:",
                                     " ",
                                     "t",
                                     "Of",
                                     "Off Normall",
                                     "essage Left:"};
  // A fixed seed makes the same lines in each run, so a failure can be repeated. The remainders
  // below are taken from the generator directly because the standard fixes its sequence, but not
  // that of its distributions.
  std::mt19937 random(30);
  for (int round = 0; round < 20000; ++round) {
    std::string line;
    // From 0 to 7 pieces: none gives the empty line, and neighbours may join into new near-misses,
    // as "Of", "f" and " " make "Off ".
    const int count = static_cast<int>(random() % 8);
    for (int piece = 0; piece < count; ++piece) line += pieces[random() % std::size(pieces)];
    // The logoff text is asked for first, so a line holding both texts is expected to be a logoff,
    // wherever in the line each of them stands.
    const stats::CallLineKind expected = stats::HoldsLogoffText(line)  ? stats::CallLineKind::kLogoff
                                         : stats::RecordsMessage(line) ? stats::CallLineKind::kMessage
                                                                       : stats::CallLineKind::kOther;
    ASSERT_EQ(stats::KindOfCallLine(line), expected) << line;
  }
  // The precedence once more with a realistic line: a message whose addressee reads like a logoff
  // text is told as kLogoff, not kMessage.
  EXPECT_EQ(stats::KindOfCallLine("      Message Left: MAIN #1 (To: Off Normally)"), stats::CallLineKind::kLogoff);
  EXPECT_EQ(stats::KindOfCallLine("      Message Left: MAIN #1 (To: ALL)"), stats::CallLineKind::kMessage);
  EXPECT_EQ(stats::KindOfCallLine("      Minutes Used: 27"), stats::CallLineKind::kOther);
  EXPECT_EQ(stats::KindOfCallLine(""), stats::CallLineKind::kOther);
}

// The line is 21 characters long, so a search from column 22 has nothing left to look at, while
// the usual layout starts early enough to meet the "(".
TEST(LineKinds, TheAlternateLayoutLooksForTheParenthesisFromColumn22) {
  std::string line = "12-20-26 (08:14) ABC(";  // "(" in column 21
  EXPECT_EQ(stats::KindOfLine(line, stats::NameColumn(false)), LineKind::kCaller);
  EXPECT_EQ(stats::KindOfLine(line, stats::NameColumn(true)), LineKind::kOther);
  EXPECT_EQ(stats::NameColumn(true), 22);
}

// In the first row the name starts in column 18 and "(" stands in column 27, so columns 18 to 25
// are taken and the blank is dropped. With "A(X)" the range would end in column 17, before it
// begins, and the name is empty. Letters above 127 are upper-cased too, 0x84 to 0x8E, and a long
// name is not cut.
TEST(CallerNames, ColumnsFromTheNameColumnUpToTwoBeforeTheParenthesis) {
  struct Case {
    std::string line;
    int column;
    std::string name;
  } cases[] = {
      {std::string(kStamp) + "John Doe (SPRINGFIELD, IL)", 18, "JOHN DOE"},
      {std::string(kStamp) + "JOHN DOE(X)", 18, "JOHN DO"},  // the character before "(" goes too
      {std::string(kStamp) + "(X)", 18, ""},                 // "(" in the name column
      {std::string(kStamp) + "A(X)", 18, ""},                // "(" in the column after it
      {std::string(kStamp) + "AB(X)", 18, "A"},
      {std::string(kStamp) + "j\x84rg \x94z (X) (Y)", 18, "J\x8eRG \x99Z"},
      {"12-20-26 (08:14)     MARY SMITH (NY)", 22, "MARY SMITH"},
      {std::string(kStamp) + std::string(200, 'a') + " (X)", 18, std::string(200, 'A')},
  };
  for (const auto& c : cases) EXPECT_EQ(stats::CallerName(c.line, c.column), c.name) << c.line;
}

// The nearer of "#" and "(" ends the label: "FIDONET (To: ALL) #12" stops at the parenthesis.
// Leading blanks are kept, so "  INTELEC" is a different label from "INTELEC".
TEST(ConferenceLabels, FromColumn21UpToTwoBeforeTheFirstHashOrParenthesis) {
  struct Case {
    std::string line;
    bool taken;
    std::string label;
  } cases[] = {
      {"      Message Left: Main Board #1005 (To: ALL)", true, "MAIN BOARD"},
      {"      Message Left: FIDONET (To: ALL) #12", true, "FIDONET"},
      {"      Message Left: #1 (To: ALL)", true, ""},           // "#" in column 21
      {"      Message Left: X#1", true, ""},                    // "#" in column 22
      {"      Message Left:   INTELEC #3", true, "  INTELEC"},  // always column 21
      {"      Message Left: MAIN BOARD", false, ""},            // neither: no label
      {"      Message Left:", false, ""},
      {"", false, ""},
  };
  for (const auto& c : cases) {
    // A value no row expects, so that the rows with an empty label show that it was really set to
    // empty and not left alone.
    std::string label = "unchanged";
    EXPECT_EQ(stats::ConferenceLabel(c.line, label), c.taken) << c.line;
    // Without a label only the returned false is checked; what the string then holds is left open,
    // and callers should not rely on it.
    if (c.taken) {
      EXPECT_EQ(label, c.label) << c.line;
    }
  }
}

}  // namespace
