#include "store/kept_tables.h"

#include <algorithm>

#include "platform/sequential_input.h"
#include "store/pair_file.h"

namespace store {
namespace {

// A field written quoted comes back whole: it holds no double quote and no
// line end, and is no longer than the reader takes in one field.
bool ReadsBackWhole(std::string_view field) {
  return field.size() < platform::SequentialInput::kMaxLength && QuotedAsItIs(field);
}

// A count written as its count text (a sign place and digits) always does.
bool ReadsBackTheSame(const ConferenceTable& table) {
  return std::all_of(table.begin(), table.end(), [](const Conference& entry) {
    return ReadsBackWhole(entry.label) && (!entry.countAsRead || ReadsBackWhole(*entry.countAsRead));
  });
}

}  // namespace

void KeptTables::SetKeeping(bool keeping) {
  keeping_ = keeping;
  if (!keeping) {
    tables_.clear();
    entries_ = 0;
  }
}

void KeptTables::Keep(const std::string& fileName, const ConferenceTable& table) {
  Forget(fileName);
  std::size_t size = static_cast<std::size_t>(table.size());
  if (!keeping_ || entries_ + size > kMaxEntries || !ReadsBackTheSame(table)) return;
  tables_.emplace(fileName, table);
  entries_ += size;
}

void KeptTables::Forget(const std::string& fileName) {
  auto kept = tables_.find(fileName);
  if (kept == tables_.end()) return;
  entries_ -= static_cast<std::size_t>(kept->second.size());
  tables_.erase(kept);
}

bool KeptTables::Restore(const std::string& fileName, ConferenceTable& table) const {
  if (!keeping_) return false;
  auto kept = tables_.find(fileName);
  if (kept == tables_.end() || kept->second.capacity() != table.capacity()) return false;
  table = kept->second;
  return true;
}

}  // namespace store
