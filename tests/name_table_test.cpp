// The table the scan looks a caller's name up in, upper-casing and hashing
// it in one pass: it finds what comparing the upper-cased name with every
// position in turn finds.
#include "store/name_table.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/text.h"

namespace {

std::vector<std::string_view> Views(const std::vector<std::string>& names) {
  return std::vector<std::string_view>(names.begin(), names.end());
}

// The first position holding `name` (upper-cased when told), or -1.
int FirstHolding(const std::vector<std::string>& names, const std::string& name, bool upperCase) {
  const std::string wanted = upperCase ? core::UpperCase(name) : name;
  for (std::size_t position = 0; position < names.size(); ++position)
    if (names[position] == wanted) return static_cast<int>(position);
  return -1;
}

TEST(NameTable, FindsTheFirstPositionOfANameAsHeldOrUpperCased) {
  const std::vector<std::string> held = {
      "ANN",
      "BOB KING",
      "ANN",
      "\x8e"
      "DA",
      "**",
      "",
      "zoe",
      "ABCDEFGH",           // one word exactly
      "ABCDEFGHI",          // one byte past it
      "ABCDEFGHIJKLMNOP",   // two words
      "ABCDEFGHIJKLMNOPQ",  // and one byte
  };
  const store::NameTable table(Views(held));
  struct Case {
    const char* name;
    int exact;       // Find
    int upperCased;  // FindUpperCased
  } cases[] = {
      {"ANN", 0, 0},
      {"ann", -1, 0},
      {"Bob King", -1, 1},
      {"\x84"
       "da",
       -1, 3},
      {"\x8e"
       "DA",
       3, 3},
      {"**", 4, 4},
      {"", 5, 5},
      {"zoe", 6, -1},
      {"ZOE", -1, -1},
      {"abcdefgh", -1, 7},
      {"ABCDEFGHI", 8, 8},
      {"ABCDEFGHX", -1, -1},
      {"abcdefghijklmnop", -1, 9},
      {"ABCDEFGHIJKLMNOQ", -1, -1},
      {"ABCDEFGHIJKLMNOPq", -1, 10},
      {"AN", -1, -1},
      {"ANNE", -1, -1},
      {"BOB  KING", -1, -1},
      {"ABCDEFG", -1, -1},
      {"BCDEFGHI", -1, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(table.Find(c.name), c.exact) << c.name;
    EXPECT_EQ(table.FindUpperCased(c.name), c.upperCased) << c.name;
  }
}

// 999 positions, a full list, of names of one length that differ in their
// last bytes only: most of them share their slot's neighbours.
TEST(NameTable, AFullListOfNamesAlikeFindsEachAndNothingElse) {
  std::vector<std::string> held;
  for (int number = 1; number <= 999; ++number) held.push_back("CALLER NUMBER " + core::ThreeDigits(number));
  held[500] = held[20];  // held twice: found at its first position
  const store::NameTable table(Views(held));
  for (std::size_t position = 0; position < held.size(); ++position) {
    const int expected = position == 500 ? 20 : static_cast<int>(position);
    ASSERT_EQ(table.Find(held[position]), expected) << held[position];
    std::string lower = held[position];
    for (char& c : lower)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    ASSERT_EQ(table.FindUpperCased(lower), expected) << lower;
    ASSERT_EQ(table.Find(lower), -1) << lower;
  }
  EXPECT_EQ(table.FindUpperCased(held[500].substr(0, 16)), -1);
  for (const char* absent : {"CALLER NUMBER 000", "CALLER NUMBER 1000", "CALLER NUMBER 00", "CALLER NUMBER 501 "})
    EXPECT_EQ(table.FindUpperCased(absent), -1) << absent;
}

// Every name of up to four bytes of an alphabet with letters in both cases,
// accented ones and blanks, against a list of some of them: the same
// positions as comparing with each.
TEST(NameTable, FindsWhatComparingWithEveryPositionFinds) {
  const std::string alphabet = std::string("aA ") +
                               "\x84"
                               "\x8e";
  std::vector<std::string> all = {""};
  for (std::size_t from = 0; all.size() < 800;) {
    const std::size_t to = all.size();
    for (std::size_t i = from; i < to; ++i)
      for (char c : alphabet) all.push_back(all[i] + c);
    from = to;
  }
  std::vector<std::string> held;
  for (std::size_t i = 0; i < all.size(); i += 3) held.push_back(all[i]);
  for (std::size_t i = 0; i < all.size(); i += 7) held.push_back(core::UpperCase(all[i]));
  const store::NameTable table(Views(held));
  for (const std::string& name : all) {
    ASSERT_EQ(table.Find(name), FirstHolding(held, name, false)) << name;
    ASSERT_EQ(table.FindUpperCased(name), FirstHolding(held, name, true)) << name;
  }
}

// Two names of one length whose hashes agree in a small table's slot and
// in the tag a slot keeps, so that only their bytes tell them apart:
// found by trying the names `nameOf` gives in turn (a few thousand).
template <typename NameOf>
std::pair<std::string, std::string> SameSlotAndTag(NameOf nameOf) {
  std::unordered_map<std::uint64_t, std::string> seen;
  for (int number = 0; number < 1'000'000; ++number) {
    std::string name = nameOf(number);
    const std::uint64_t hash = store::NameTable::HashOf(name);
    const std::uint64_t slotAndTag = (hash & 15) | std::uint64_t{store::NameTable::TagOf(hash)} << 4;  // 16 slots
    auto [at, added] = seen.emplace(slotAndTag, name);
    if (!added) return {at->second, name};
  }
  return {};
}

std::string Digits(int number) {
  std::string digits = std::to_string(number);
  return std::string(7 - digits.size(), '0') + digits;
}

TEST(NameTable, NamesOfTheSameSlotAndTagAreToldApartByTheirBytes) {
  // Apart in their last bytes, after a whole word, and in their first word.
  for (auto [first, second] : {SameSlotAndTag([](int n) { return "CALLER " + Digits(n); }),
                               SameSlotAndTag([](int n) { return Digits(n) + " CALLER NAME"; })}) {
    ASSERT_FALSE(second.empty());
    ASSERT_EQ(first.size(), second.size());
    const store::NameTable table(Views({first, second}));
    EXPECT_EQ(table.Find(first), 0);
    EXPECT_EQ(table.Find(second), 1);
    EXPECT_EQ(table.FindUpperCased(core::UpperCase(second)), 1);
    const store::NameTable alone(Views({first}));
    EXPECT_EQ(alone.Find(second), -1) << first << " and " << second;
    EXPECT_EQ(alone.FindUpperCased(second), -1);
  }
}

// Names of every length up to past the few words a look-up upper-cases at
// once, found in lower case, and not found with a byte changed.
TEST(NameTable, NamesOfEveryLengthAreFoundUpperCasedAndNotWithAByteChanged) {
  std::vector<std::string> held;
  for (std::size_t length = 0; length <= 80; ++length) {
    std::string name;
    for (std::size_t at = 0; at < length; ++at) name += static_cast<char>('A' + (at * 7 + length) % 26);
    held.push_back(name);
  }
  const store::NameTable table(Views(held));
  for (std::size_t position = 0; position < held.size(); ++position) {
    std::string lower = held[position];
    for (char& c : lower) c = static_cast<char>(c - 'A' + 'a');
    ASSERT_EQ(table.FindUpperCased(lower), static_cast<int>(position)) << lower;
    ASSERT_EQ(table.FindUpperCased(held[position]), static_cast<int>(position)) << lower;
    for (std::size_t at = 0; at < lower.size(); ++at) {
      std::string changed = lower;
      changed[at] = '-';
      ASSERT_EQ(table.FindUpperCased(changed), -1) << changed;
    }
  }
}

TEST(NameTable, AnEmptyTableFindsNothing) {
  const store::NameTable table;
  EXPECT_EQ(table.Find(""), -1);
  EXPECT_EQ(table.FindUpperCased("ANN"), -1);
}

}  // namespace
