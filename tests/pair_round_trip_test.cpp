// Property: every pair file reads back exactly as it was written, whatever
// its texts hold. Random tables of random texts (biased towards the bytes
// the format gives a meaning: quotes, commas, blanks, CR, LF, Ctrl-Z) are
// saved and loaded by the program's own routines; each text comes back as
// its stored form, which is the text itself wherever the format can hold
// it, and a second save writes the same bytes.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/text.h"
#include "store/conference_totals.h"
#include "store/folder_tables.h"
#include "store/pair_file.h"
#include "support/results.h"
#include "support/store_fixture.h"

namespace {

using testsupport::StoreHost;

std::string RandomText(std::mt19937& random) {
  static const std::string kMeaningful = std::string("\",  \t\r\n\x1a\x1a'\"", 12) + std::string(1, '\0');
  std::uniform_int_distribution<int> length(0, 9);
  std::uniform_int_distribution<int> coin(0, 99);
  std::uniform_int_distribution<int> byte(0, 255);
  // Mostly short texts, some at and beyond the 255 characters of a field.
  int size = length(random) < 8 ? length(random) * 3 : 250 + length(random);
  std::string text;
  for (int i = 0; i < size; ++i) {
    if (coin(random) < 50)
      text += kMeaningful[static_cast<std::size_t>(byte(random)) % kMeaningful.size()];
    else
      text += static_cast<char>(byte(random));
  }
  return text;
}

// The format holds a text unchanged unless it is longer than a field or
// holds CR, LF or a double quote.
bool FormatHolds(const std::string& text) {
  return text.size() <= 255 && text.find_first_of("\r\n\"") == std::string::npos;
}

TEST(PairRoundTrip, RandomTablesReadBackAsWrittenInEveryKindOfPairFile) {
  std::mt19937 random(20261222);
  std::uniform_int_distribution<int> entries(0, 40);
  for (int round = 0; round < 400; ++round) {
    StoreHost host(40, 40, 40);
    testsupport::RunTables& run = host.run;
    int count = entries(random);
    std::vector<std::pair<std::string, std::string>> written;
    for (int e = 0; e < count; ++e) written.emplace_back(RandomText(random), RandomText(random));

    // PELTRANO.CNF and a statistics file hold conference tables (the count
    // field as a hand edit may spell it), PELTRANO.LST the names.
    for (const auto& [label, countText] : written) {
      core::Number value = core::CountValue(countText);
      std::optional<std::string> asRead;
      if (countText != core::CountText(value)) asRead = countText;
      run.conferenceTotals.Append({label, value, asRead});
      host.user.counts.Append({label, value, asRead});
      run.users.Append({label, countText});
    }
    store::SaveConferenceTotals(run.conferenceTotals, host.Change());
    host.user.fileName = "PELTRANO.001";
    host.user.toSaveBack = true;
    ASSERT_TRUE(store::SaveUserStats(host.user, host.tables.get()).ok());
    store::WriteUserList(run.users, host.Change());
    host.CommitChange();
    const std::string firstSave = host.ReadFile("PELTRANO.CNF");

    testsupport::ExpectOk(store::LoadConferenceTotals(host.machine.files(), run.conferenceTotals));
    testsupport::ExpectOk(store::LoadUserStats(host.machine.files(), host.user, "PELTRANO.001"));
    testsupport::ExpectOk(run.users.Load(host.machine.files()));
    ASSERT_EQ(run.conferenceTotals.size(), count) << "round " << round;
    ASSERT_EQ(host.user.counts.size(), count) << "round " << round;
    ASSERT_EQ(run.users.size(), count) << "round " << round;
    for (int e = 0; e < count; ++e) {
      const auto& [text, countText] = written[static_cast<std::size_t>(e)];
      std::string label = store::StoredText(text), number = store::StoredText(countText);
      EXPECT_EQ(run.conferenceTotals[e].label, label) << "round " << round << " entry " << e;
      EXPECT_EQ(run.conferenceTotals[e].CountField(), number) << "round " << round << " entry " << e;
      EXPECT_EQ(host.user.counts[e].label, label) << "round " << round << " entry " << e;
      EXPECT_EQ(host.user.counts[e].CountField(), number) << "round " << round << " entry " << e;
      EXPECT_EQ(run.users[e].name, label) << "round " << round << " entry " << e;
      EXPECT_EQ(run.users[e].fileNumber, number) << "round " << round << " entry " << e;
      if (FormatHolds(text)) {
        EXPECT_EQ(label, text);
      }
      EXPECT_EQ(store::StoredText(label), label);
    }
    store::SaveConferenceTotals(run.conferenceTotals, host.Change());
    host.CommitChange();
    EXPECT_EQ(host.ReadFile("PELTRANO.CNF"), firstSave) << "round " << round;
  }
}

TEST(PairRoundTrip, StandInsForWhatTheFormatCannotHold) {
  struct Case {
    std::string text;
    std::string stored;
    std::string field;
  } cases[] = {
      {"\x1aQ\"X", "\x1aQ'X", "\"\x1aQ'X\""},  // unquoted, Ctrl-Z would end the file
      {"\x1a"
       "ABC",
       "\x1a"
       "ABC",
       "\"\x1a"
       "ABC\""},                                   // quoted, Ctrl-Z is only a byte
      {"SAY \"HI\"", "SAY \"HI\"", "SAY \"HI\""},  // reads back the same unquoted
      {"A\r\nB", "A  B", "\"A  B\""},              // CR and LF end a field: blanks
      {"A\"\rB", "A\" B", "A\" B"},
      {std::string(300, 'X'), std::string(255, 'X'), "\"" + std::string(255, 'X') + "\""},
      {"", "", "\"\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(store::StoredText(c.text), c.stored) << c.text;
    EXPECT_EQ(store::FieldText(c.text), c.field) << c.text;
  }
}

}  // namespace
