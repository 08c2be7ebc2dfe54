#include "platform/sequential_input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

// Hands out its bytes in pieces of `piece`, so that every buffer boundary
// falls somewhere; fails with `error` once `failAfter` bytes are out.
class StringInput : public platform::InputStream {
 public:
  StringInput(std::string bytes, std::size_t piece, int error = 0, std::size_t failAfter = 0)
      : bytes_(std::move(bytes)), piece_(piece), error_(error), failAfter_(failAfter) {}
  int Read(char* buffer, std::size_t size, std::size_t& got) override {
    if (error_ && position_ >= failAfter_) {
      got = 0;
      return error_;
    }
    std::size_t end = error_ ? failAfter_ : bytes_.size();
    got = std::min({size, piece_, end - position_});
    bytes_.copy(buffer, got, position_);
    position_ += got;
    return 0;
  }

 private:
  std::string bytes_;
  std::size_t piece_;
  int error_;
  std::size_t failAfter_;
  std::size_t position_ = 0;
};

platform::SequentialInput Input(const std::string& bytes, std::size_t piece) {
  return platform::SequentialInput(std::make_unique<StringInput>(bytes, piece));
}

std::vector<std::string> AllItems(const std::string& bytes, std::size_t piece) {
  auto input = Input(bytes, piece);
  std::vector<std::string> items;
  std::string item;
  while (!input.AtEnd()) {
    if (input.ReadItem(item) != 0) {
      items.push_back("<error>");
      break;
    }
    items.push_back(item);
  }
  return items;
}

std::vector<std::string> AllLines(const std::string& bytes, std::size_t piece) {
  auto input = Input(bytes, piece);
  std::vector<std::string> lines;
  std::string line;
  while (!input.AtEnd() && input.ReadLine(line) == 0) lines.push_back(line);
  return lines;
}

using Texts = std::vector<std::string>;

TEST(ReadingRules, ItemsFollowTheRulesOfTheDataFiles) {
  const std::string x300(300, 'x');
  struct Case {
    std::string bytes;
    Texts items;
  } cases[] = {
      {"\"A B, C\",\"001\"\r\n", {"A B, C", "001"}},
      {"  \"q\" \t ,  y \r\n", {"q", "y "}},              // blanks before; after the quote
      {"\" 5\"\r\n", {" 5"}},                             // the count's blank survives
      {"a b ,c\r\n", {"a b ", "c"}},                      // unquoted: blanks belong to it
      {"\"open,001\r\nB,2\r\n", {"open,001", "B", "2"}},  // a missing quote costs its line only
      {"\"A\"\"B\"\r\n", {"A", "B"}},                     // no comma between
      {"x\r\n\n\ny\r\n", {"x", "y"}},                     // CR and the line feeds after it
      {"x\n\ny\n", {"x", "", "y"}},                       // a lone LF is one line end
      {"a\r\n\x1a"
       "b\r\n",
       {"a"}},              // Ctrl-Z where an item begins
      {"a,b", {"a", "b"}},  // no final line end
      {"", {}},
      {x300 + "\r\n", {std::string(255, 'x'), std::string(45, 'x')}},
      {std::string("\x01\xff\x00z", 4) + ",\x80\r\n", {std::string("\x01\xff\x00z", 4), "\x80"}},
  };
  for (const auto& c : cases)
    for (std::size_t piece : {std::size_t{1}, std::size_t{1} << 20})
      EXPECT_EQ(AllItems(c.bytes, piece), c.items) << "bytes: " << c.bytes << " piece " << piece;
}

TEST(ReadingRules, LinesEndAtCrWithItsLineFeedsOrAtALoneLf) {
  struct Case {
    std::string bytes;
    Texts lines;
  } cases[] = {
      {"a\r\n\nb", {"a", "b"}},
      {"a\r\n\r\nb\r\n", {"a", "", "b"}},
      {"a\n\nb\n", {"a", "", "b"}},
      {"a\r\rb", {"a", "", "b"}},
      {std::string(255, 'y') + "\r\n", {std::string(255, 'y'), ""}},
      {std::string(256, 'y') + "\r\n", {std::string(255, 'y'), "y"}},
      {"a\r\n\x1a"
       "more\r\n",
       {"a"}},
      {"mid\x1aline\r\n", {"mid\x1aline"}},
      {"\x1a", {}},
      {"", {}},
  };
  for (const auto& c : cases)
    for (std::size_t piece : {std::size_t{1}, std::size_t{1} << 20})
      EXPECT_EQ(AllLines(c.bytes, piece), c.lines) << "bytes: " << c.bytes << " piece " << piece;
}

TEST(ReadingRules, ItemEndedLineTellsWhetherTheLineWasConsumed) {
  auto input = Input("\"a\",\"b\",\"c\"\r\n\"d\"\r\n\"e\"", 3);
  std::string item;
  std::vector<bool> ended;
  input.ReadItem(item);
  ended.push_back(input.ItemEndedLine());
  input.ReadItem(item);
  ended.push_back(input.ItemEndedLine());
  input.SkipRestOfLine();
  input.ReadItem(item);
  EXPECT_EQ(item, "d");
  ended.push_back(input.ItemEndedLine());
  input.ReadItem(item);
  ended.push_back(input.ItemEndedLine());  // the file ends after it
  EXPECT_EQ(ended, (std::vector<bool>{false, false, true, true}));
  EXPECT_TRUE(input.AtEnd());
}

TEST(ReadingRules, AReadFailureIsReportedNotTakenForTheEnd) {
  platform::SequentialInput input(std::make_unique<StringInput>("line one\r\nline two\r\n", 4, 57, 14));
  std::string line;
  EXPECT_EQ(input.ReadLine(line), 0);
  EXPECT_EQ(line, "line one");
  EXPECT_FALSE(input.AtEnd());
  EXPECT_EQ(input.ReadLine(line), 57);
  EXPECT_EQ(line, "line one");  // the target stays as it was
}

TEST(ReadingRules, ReadingAtTheEndIsInputPastEnd) {
  auto input = Input("  ", 8);
  std::string item = "kept";
  EXPECT_EQ(input.ReadItem(item), 62);
  EXPECT_EQ(item, "kept");
}

// Passing over six-blank lines ends where reading them line by line ends,
// having passed over exactly such lines: random logs of short and long
// lines, every kind of line end and Ctrl-Z, handed out in pieces of every
// size so that lines end at and across every buffer boundary.
TEST(ReadingRules, PassingOverSixBlankLinesReadsAsReadingThemOneByOne) {
  const std::vector<std::string> pieces = {"      Message Left: A #1",
                                           "      ",
                                           "     x",
                                           "******",
                                           "NAME (CITY)",
                                           "\r\n",
                                           "\r\n",
                                           "\n",
                                           "\r",
                                           "\r\n\n",
                                           "\n\r",
                                           "\x1a",
                                           "",
                                           std::string(300, ' '),
                                           std::string(250, 'x')};
  std::mt19937 random(1990);
  for (int round = 0; round < 400; ++round) {
    std::string log;
    int parts = 1 + static_cast<int>(random() % 400);
    for (int part = 0; part < parts; ++part) log += pieces[random() % pieces.size()];
    for (std::size_t piece :
         {std::size_t{1}, std::size_t{7}, std::size_t{64}, std::size_t{1000}, std::size_t{1} << 17}) {
      Texts oneByOne;
      {
        auto input = Input(log, piece);
        std::string_view line;
        while (!input.AtEnd() && input.ReadLine(line) == 0) oneByOne.emplace_back(line);
      }
      Texts passingOver;
      std::uint64_t offset = 0;
      {
        auto input = Input(log, piece);
        std::string_view line;
        while (!input.AtEnd()) {
          auto sixBlanks = [](std::string_view start) { return start == "      "; };
          for (std::size_t n = input.SkipLinesWhoseStart(6, sixBlanks); n > 0; --n)
            passingOver.emplace_back("<passed over>");
          if (input.AtEnd() || input.ReadLine(line) != 0) break;
          passingOver.emplace_back(line);
        }
        offset = input.Offset();
      }
      ASSERT_EQ(passingOver.size(), oneByOne.size()) << "round " << round << ", pieces of " << piece;
      for (std::size_t i = 0; i < oneByOne.size(); ++i) {
        if (passingOver[i] == "<passed over>")
          ASSERT_TRUE(oneByOne[i].starts_with("      ")) << "round " << round << ", line " << i;
        else
          ASSERT_EQ(passingOver[i], oneByOne[i]) << "round " << round << ", line " << i;
      }
      auto input = Input(log, piece);
      std::string_view line;
      while (!input.AtEnd() && input.ReadLine(line) == 0) {
      }
      EXPECT_EQ(offset, input.Offset()) << "round " << round << ", pieces of " << piece;
    }
  }
}

}  // namespace
