#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace stats {

// The conference labels a scan meets, as small numbers: a message line's
// label becomes its number once, where the line holds it, and the tables
// are counted by number from there. Numbers stand for exact texts (a
// label upper-cased, or as a table holds it): every spelling of a label
// that upper-cases alike has the same number.
//
// Memory stays bounded whatever the log holds: past kMaxNumbers labels, or
// kMaxTextBytes of their texts, a new label gets kNone and the caller counts
// it by its name, as the tables always could.
class ConferenceNumbers {
 public:
  static constexpr int kNone = -1;
  static constexpr std::size_t kMaxNumbers = 1 << 16;
  static constexpr std::size_t kMaxTextBytes = 4 << 20;

  ConferenceNumbers();

  // The number of the label whose columns in a message line are `columns`
  // (not yet upper-cased); `upperCased` gets the label's text when it has
  // no number (kNone).
  int OfColumns(std::string_view columns, std::string& upperCased);
  // The number of an exact text; kNone past the limits.
  int OfText(std::string_view text);

  const std::string& Text(int number) const { return entries_[static_cast<std::size_t>(number)].text; }
  // The number of the text a statistics file or PELTRANO.CNF holds for the
  // label (a double quote cannot always stand in a field as it is).
  int Stored(int number) const { return entries_[static_cast<std::size_t>(number)].stored; }

  // What the counting keeps of each number: the entry in the totals
  // (kUnknown until looked up, kNone when the full table cannot take it).
  static constexpr int kUnknown = -2;
  int& GlobalEntry(int number) { return entries_[static_cast<std::size_t>(number)].global; }

 private:
  struct Entry {
    std::string text;
    int stored = kNone;
    int global = kUnknown;
  };
  // A label's columns as the log spells them: its length, its first eight
  // bytes and its last eight (which tell apart labels of up to 16 bytes);
  // longer ones are compared with their bytes, kept in `spelt_`.
  struct Spelling {
    std::uint64_t head = 0;
    std::uint64_t tail = 0;
    std::uint32_t length = 0;
    std::uint32_t speltAt = 0;
    int number = kNone;  // kNone: a free slot
  };
  static constexpr std::size_t kMaxSpellings = 1 << 15;
  static constexpr std::size_t kMaxSpeltBytes = 1 << 20;

  int Add(std::string_view text);
  void GrowSpellings();

  std::vector<Entry> entries_;
  std::size_t textBytes_ = 0;
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  std::unordered_map<std::string, int, TextHash, std::equal_to<>> byText_;
  std::vector<Spelling> spellings_;
  std::size_t spellingsUsed_ = 0;
  std::string spelt_;
};

}  // namespace stats
