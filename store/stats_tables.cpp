#include "store/stats_tables.h"

#include <stdexcept>

#include "core/locations.h"
#include "store/user_stats.h"

namespace store {

std::size_t StatsTables::BytesOf(const ConferenceTable& table) {
  std::size_t bytes = sizeof(ConferenceTable) + 64 + table.beyondText().size();
  for (const Conference& entry : table)
    bytes += sizeof(Conference) + entry.label.capacity() + (entry.countAsRead ? entry.countAsRead->capacity() : 0);
  return bytes;
}

void StatsTables::LoadUnkept(const std::string& fileName, ConferenceTable& table) const {
  table.Clear();
  std::string target = HostNameOf(fileName);
  switch (change_.StateOf(target)) {
    case FolderChange::State::kDeleted:
      return;
    case FolderChange::State::kWrittenEarly:
      table.Load(FolderChange::EarlyName(target), core::loc::kStatsRead, core::loc::kStatsOpen);
      return;
    case FolderChange::State::kWritten:
      // Only PutInChange writes a statistics file, and nothing reads one
      // after it.
      throw std::logic_error("statistics file read after the change was made: " + fileName);
    case FolderChange::State::kUnchanged:
      table.Load(fileName, core::loc::kStatsRead, core::loc::kStatsOpen);
      return;
  }
}

void StatsTables::Take(const std::string& fileName, ConferenceTable& table) {
  auto kept = kept_.find(fileName);
  if (kept == kept_.end()) return LoadUnkept(fileName, table);
  bytesKept_ -= BytesOf(kept->second);
  table = std::move(kept->second);
  kept_.erase(kept);
}

void StatsTables::Read(const std::string& fileName, ConferenceTable& table) const {
  auto kept = kept_.find(fileName);
  if (kept == kept_.end()) return LoadUnkept(fileName, table);
  table = kept->second;
}

JournalFailure StatsTables::Give(const std::string& fileName, ConferenceTable&& table) {
  std::size_t bytes = BytesOf(table);
  if (auto kept = kept_.find(fileName); kept != kept_.end()) {
    bytesKept_ -= BytesOf(kept->second);
    kept_.erase(kept);
  }
  if (bytesKept_ + bytes > budgetBytes_)
    return change_.WriteEarly(HostNameOf(fileName), table.Text(), core::loc::kStatsWrite);
  bytesKept_ += bytes;
  kept_.insert_or_assign(fileName, std::move(table));
  return {};
}

void StatsTables::PutInChange() {
  for (auto kept = kept_.begin(); kept != kept_.end(); kept = kept_.erase(kept))
    change_.Write(HostNameOf(kept->first), kept->second.Text(), core::loc::kStatsWrite);
  bytesKept_ = 0;
}

}  // namespace store
