#include "store/stats_tables.h"

#include <functional>
#include <stdexcept>

#include "core/locations.h"
#include "core/text.h"
#include "store/user_list.h"

namespace store {
namespace {

// A table written early goes to its new file a piece at a time: what is
// beyond it (up to 3 MiB) is not copied into one whole text first.
std::function<void(platform::OutputStream&)> Writer(const ConferenceTable& table) {
  return [&table](platform::OutputStream& out) { table.WriteTo(out); };
}

}  // namespace

std::size_t StatsTables::BytesOf(const ConferenceTable& table, int fromEntry) {
  std::size_t bytes = fromEntry == 0 ? sizeof(Kept) + table.beyondText().capacity() : 0;
  for (int index = fromEntry; index < table.size(); ++index) {
    const Conference& entry = table[index];
    bytes += sizeof(Conference) + entry.label.capacity() + (entry.countAsRead ? entry.countAsRead->capacity() : 0);
  }
  return bytes;
}

// Only names that IsStatsFileName takes come here (UserStats sees to it):
// "PELTRANO." and three digits.
std::size_t StatsTables::NumberOf(const std::string& fileName) {
  if (fileName.size() != 12) throw std::logic_error("not a statistics file: " + fileName);
  const char* digits = fileName.data() + fileName.size() - 3;
  const int number = (digits[0] - '0') * 100 + (digits[1] - '0') * 10 + (digits[2] - '0');
  return static_cast<std::size_t>(number);
}

std::string StatsTables::FileNameOf(std::size_t number) {
  return "PELTRANO." + core::ThreeDigits(static_cast<int>(number));
}

std::string StatsTables::HostName(const std::string& fileName, bool& exists) {
  if (!names_) {
    names_.emplace();
    std::vector<std::string> names;
    if (change_.files().ReadFolder("", names) == platform::err::kNone)
      for (std::string& name : names) {
        exactNames_.insert(name);
        names_->emplace(core::UpperCase(name), std::move(name));
      }
  }
  // As a name is resolved: as typed first, then in any letter case.
  exists = true;
  if (exactNames_.count(fileName)) return fileName;
  auto found = names_->find(core::UpperCase(fileName));
  exists = found != names_->end();
  return exists ? found->second : fileName;
}

core::Status StatsTables::LoadUnkept(const std::string& fileName, ConferenceTable& table, bool keepBeyond) {
  table.Clear();
  bool exists = false;
  std::string target = HostName(fileName, exists);
  switch (change_.StateOf(target)) {
    case FolderChange::State::kDeleted: return {};
    case FolderChange::State::kWrittenEarly:
      return table
          .Load(change_.files(), FolderChange::EarlyName(target), core::loc::kStatsRead, core::loc::kStatsOpen,
                keepBeyond)
          .status();
    case FolderChange::State::kWritten:
      // Only PutInChange writes a statistics file, and nothing reads one
      // after it.
      throw std::logic_error("statistics file read after the change was made: " + fileName);
    case FolderChange::State::kUnchanged:
      if (exists)
        return table.Load(change_.files(), target, core::loc::kStatsRead, core::loc::kStatsOpen, keepBeyond).status();
      return {};
  }
  return {};
}

FolderChange::State StatsTables::StateOf(const std::string& fileName) {
  bool exists = false;
  return change_.StateOf(HostName(fileName, exists));
}

core::Status StatsTables::ReadOnTheDisk(const std::string& fileName, ConferenceTable& table) {
  table.Clear();
  bool exists = false;
  std::string target = HostName(fileName, exists);
  if (!exists) return {};
  return table.Load(change_.files(), target, core::loc::kStatsRead, core::loc::kStatsOpen, false).status();
}

core::Status StatsTables::Take(const std::string& fileName, ConferenceTable& table) {
  std::optional<Kept>& kept = kept_[NumberOf(fileName)];
  if (!kept) return LoadUnkept(fileName, table);
  bytesKept_ -= kept->bytes;
  // Entries are only ever added to a table while it is out: what it takes
  // when it comes back is counted from here.
  taken_ = {NumberOf(fileName), kept->bytes, kept->table.size()};
  table = std::move(kept->table);
  kept.reset();
  return {};
}

core::Status StatsTables::Read(const std::string& fileName, ConferenceTable& table) {
  const std::optional<Kept>& kept = kept_[NumberOf(fileName)];
  if (!kept) return LoadUnkept(fileName, table, false);
  table = kept->table.WithoutBeyond();
  return {};
}

core::Status StatsTables::Give(const std::string& fileName, ConferenceTable&& table) {
  std::optional<Kept>& kept = kept_[NumberOf(fileName)];
  if (kept) bytesKept_ -= kept->bytes;
  kept.reset();
  std::size_t number = NumberOf(fileName);
  std::size_t bytes = BytesOnReturn(number, table);
  if (bytesKept_ + bytes > budgetBytes_) {
    bool exists = false;
    return change_.WriteEarly(HostName(fileName, exists), Writer(table), core::loc::kStatsWrite);
  }
  bytesKept_ += bytes;
  kept = Kept{std::move(table), bytes};
  return {};
}

std::size_t StatsTables::BytesOnReturn(std::size_t number, const ConferenceTable& table) {
  // A table taken out and grown adds only what its new entries take, so a
  // long run does not measure every table again at the end of each call.
  std::size_t bytes = taken_ && taken_->number == number && table.size() >= taken_->entries
                          ? taken_->bytes + BytesOf(table, taken_->entries)
                          : BytesOf(table, 0);
  taken_.reset();
  return bytes;
}

core::Status StatsTables::Open(std::size_t number, int capacity, ConferenceTable*& table, bool& loaded) {
  loaded = false;
  if ((table = OpenKept(number))) return {};
  loaded = true;
  std::optional<Kept>& kept = kept_[number];
  kept.emplace(Kept{ConferenceTable(capacity), 0});
  if (core::Status read = LoadUnkept(FileNameOf(number), kept->table); !read.ok()) {
    kept.reset();
    return read;
  }
  taken_.reset();
  table = &kept->table;
  return {};
}

core::Status StatsTables::Close(std::size_t number) {
  std::optional<Kept>& kept = kept_[number];
  const ConferenceTable& table = kept->table;
  std::size_t bytes = BytesOnReturn(number, table);
  if (bytesKept_ + bytes > budgetBytes_) {
    bool exists = false;
    core::Status written =
        change_.WriteEarly(HostName(FileNameOf(number), exists), Writer(table), core::loc::kStatsWrite);
    kept.reset();
    return written;
  }
  kept->bytes = bytes;
  bytesKept_ += bytes;
  return {};
}

void StatsTables::Abandon(std::size_t number) {
  kept_[number].reset();
  taken_.reset();
}

void StatsTables::PutInChange() {
  for (std::size_t number = 0; number < kept_.size(); ++number) {
    if (!kept_[number]) continue;
    std::string fileName = FileNameOf(number);
    bool exists = false;
    // To its new file as it is made, not copied into the change: the
    // tables kept take up to the budget, and each its entries beyond.
    std::unique_ptr<platform::OutputStream> out =
        change_.StreamEarly(HostName(fileName, exists), core::loc::kStatsWrite);
    kept_[number]->table.WriteTo(*out);
    (void)out->Commit();
    kept_[number].reset();
  }
  bytesKept_ = 0;
}

}  // namespace store
