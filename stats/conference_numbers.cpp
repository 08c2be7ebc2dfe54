#include "stats/conference_numbers.h"

#include <cstring>

#include "core/text.h"
#include "store/pair_file.h"

namespace stats {
namespace {

// Up to eight bytes as one word, the first in the lowest byte.
std::uint64_t Word(const char* bytes, std::size_t length) {
  std::uint64_t word = 0;
  if (length >= 8) {
    std::memcpy(&word, bytes, 8);
    return word;
  }
  for (std::size_t at = 0; at < length; ++at) word |= std::uint64_t{static_cast<unsigned char>(bytes[at])} << (8 * at);
  return word;
}

std::size_t Mix(std::uint64_t head, std::uint64_t tail, std::size_t length) {
  std::uint64_t mixed = (head * 0x9E3779B97F4A7C15ULL) ^ (tail * 0xC2B2AE3D27D4EB4FULL) ^ length;
  return static_cast<std::size_t>(mixed ^ (mixed >> 29) ^ (mixed >> 47));
}

}  // namespace

ConferenceNumbers::ConferenceNumbers() : spellings_(256) {}

int ConferenceNumbers::Add(std::string_view text) {
  if (entries_.size() >= kMaxNumbers || textBytes_ + text.size() > kMaxTextBytes) return kNone;
  const int number = static_cast<int>(entries_.size());
  entries_.push_back({std::string(text)});
  textBytes_ += text.size();
  byText_.emplace(std::string(text), number);
  // A table holds the label as its field can: the text itself, or its
  // stand-in, which has a number of its own.
  const std::string& added = entries_.back().text;
  int stored = number;
  if (!store::FitsQuotedField(added)) {
    std::string standIn = store::StoredText(added);
    if (standIn != added) stored = OfText(standIn);
  }
  entries_[static_cast<std::size_t>(number)].stored = stored == kNone ? number : stored;
  return number;
}

int ConferenceNumbers::OfText(std::string_view text) {
  if (auto found = byText_.find(text); found != byText_.end()) return found->second;
  return Add(text);
}

void ConferenceNumbers::GrowSpellings() {
  std::vector<Spelling> old(spellings_.size() * 2);
  old.swap(spellings_);
  const std::size_t mask = spellings_.size() - 1;
  for (const Spelling& spelling : old) {
    if (spelling.number == kNone) continue;
    std::size_t slot = Mix(spelling.head, spelling.tail, spelling.length) & mask;
    while (spellings_[slot].number != kNone) slot = (slot + 1) & mask;
    spellings_[slot] = spelling;
  }
}

int ConferenceNumbers::OfColumns(std::string_view columns, std::string& upperCased) {
  const std::size_t length = columns.size();
  const std::uint64_t head = Word(columns.data(), length);
  const std::uint64_t tail = length > 8 ? Word(columns.data() + length - 8, 8) : 0;
  const std::size_t mask = spellings_.size() - 1;
  std::size_t slot = Mix(head, tail, length) & mask;
  for (;; slot = (slot + 1) & mask) {
    const Spelling& spelling = spellings_[slot];
    if (spelling.number == kNone) break;
    if (spelling.head == head && spelling.tail == tail && spelling.length == length &&
        (length <= 16 || std::memcmp(spelt_.data() + spelling.speltAt, columns.data(), length) == 0)) [[likely]]
      return spelling.number;
  }
  // A spelling not met before: its label upper-cased, numbered, and the
  // spelling kept while there is room for it.
  core::UpperCaseInto(columns, upperCased);
  const int number = OfText(upperCased);
  if (number == kNone || spellingsUsed_ >= kMaxSpellings || (length > 16 && spelt_.size() + length > kMaxSpeltBytes))
    return number;
  Spelling added{head, tail, static_cast<std::uint32_t>(length), static_cast<std::uint32_t>(spelt_.size()), number};
  if (length > 16) spelt_.append(columns);
  spellings_[slot] = added;
  if (++spellingsUsed_ * 2 > spellings_.size()) GrowSpellings();
  return number;
}

}  // namespace stats
