#include "store/conference_table.h"

#include <cstring>
#include <stdexcept>
#include <utility>

#include "store/pair_file.h"

namespace store {

int ConferenceTable::Find(const std::string& label) const {
  // Every message of a monitored call looks its label up in two tables:
  // most entries differ in length or first byte, and are passed over
  // without comparing the rest.
  const std::size_t length = label.size();
  const char first = length ? label[0] : '\0';
  for (std::size_t index = 0; index < entries_.size(); ++index) {
    const std::string& held = entries_[index].label;
    if (held.size() != length || (length && held[0] != first)) continue;
    if (std::memcmp(held.data(), label.data(), length) == 0) return static_cast<int>(index);
  }
  return -1;
}

void ConferenceTable::CountMessage(const std::string& label) {
  // A label its file cannot hold as it is (double quotes that must become
  // apostrophes) is counted under its stored form: the next run reads that
  // form back and must find the same entry.
  if (!FitsQuotedField(label)) {
    std::string stored = StoredText(label);
    if (stored != label) return CountMessage(stored);
  }
  int index = Find(label);
  if (index >= 0) return CountAt(index);
  Append({label, 1, {}});
}

bool ConferenceTable::Append(Conference entry) {
  if (size() >= capacity_) return false;
  entries_.push_back(std::move(entry));
  return true;
}

void ConferenceTable::SortByCount() {
  // The 1-based procedure with every index one lower: entry i of the
  // original is entries_[i - 1], so the order comes out the same.
  const int n = size();
  for (int gap = n / 2; gap > 0; gap /= 2) {
    for (int j = 0; j < n - gap; ++j) {
      for (int i = j; i >= 0; i -= gap) {
        Conference& lower = entries_[static_cast<std::size_t>(i)];
        Conference& upper = entries_[static_cast<std::size_t>(i) + static_cast<std::size_t>(gap)];
        if (lower.count >= upper.count) break;
        std::swap(lower, upper);
      }
    }
  }
}

void ConferenceTable::OrderAs(const std::vector<std::string>& labels) {
  std::vector<Conference> ordered;
  std::vector<bool> taken(entries_.size(), false);
  for (const std::string& label : labels) {
    int index = Find(label);
    if (index < 0 || taken[static_cast<std::size_t>(index)]) continue;
    taken[static_cast<std::size_t>(index)] = true;
    ordered.push_back(entries_[static_cast<std::size_t>(index)]);
  }
  for (std::size_t index = 0; index < entries_.size(); ++index)
    if (!taken[index]) ordered.push_back(entries_[index]);
  entries_ = std::move(ordered);
}

core::Result<bool> ConferenceTable::Load(platform::FileSystem& files, const std::string& dosName, int location,
                                         int openLocation, bool keepBeyond) {
  Clear();
  core::Result<PairFileContent> read = ReadPairFile(files, dosName, location, openLocation, capacity_, keepBeyond);
  if (!read.ok()) return read.status();
  PairFileContent& content = *read;
  for (Pair& pair : content.entries) {
    core::Number count = core::CountValue(pair.second);
    std::optional<std::string> asRead;
    if (pair.second != core::CountText(count)) asRead = std::move(pair.second);
    entries_.push_back({std::move(pair.first), count, std::move(asRead)});
  }
  beyond_ = std::move(content.beyond);
  beyondCount_ = content.beyondCount;
  beyondDropped_ = !keepBeyond && beyondCount_ > 0;
  return !content.missing;
}

void ConferenceTable::WriteTo(platform::OutputStream& out) const {
  if (beyondDropped_) throw std::logic_error("a table read without its entries beyond it is saved");
  constexpr std::size_t kPiece = 1 << 16;
  std::string lines;
  core::CountTextRoom room;
  // The stream keeps a failure for the commit.
  for (const Conference& entry : entries_) {
    AppendPairLine(lines, entry.label, entry.CountField(room));
    if (lines.size() < kPiece) continue;
    (void)out.Write(lines.data(), lines.size());
    lines.clear();
  }
  (void)out.Write(lines.data(), lines.size());
  (void)out.Write(beyond_.data(), beyond_.size());
}

ConferenceTable ConferenceTable::WithoutBeyond() const {
  ConferenceTable read(capacity_);
  read.entries_ = entries_;
  read.beyondCount_ = beyondCount_;
  read.beyondDropped_ = beyondCount_ > 0;
  return read;
}

std::string ConferenceTable::Text() const {
  // Saving it would lose the lines beyond it.
  if (beyondDropped_) throw std::logic_error("a table read without its entries beyond it is saved");
  std::string lines;
  std::size_t size = beyond_.size();
  for (const Conference& entry : entries_) size += entry.label.size() + 32;  // quotes, comma, count, line end
  lines.reserve(size);
  core::CountTextRoom room;
  for (const Conference& entry : entries_) AppendPairLine(lines, entry.label, entry.CountField(room));
  return lines += beyond_;
}

}  // namespace store
