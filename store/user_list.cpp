#include "store/user_list.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "core/error_trap.h"
#include "core/locations.h"
#include "core/text.h"
#include "store/pair_file.h"

namespace store {
namespace {

constexpr const char* kBackupFile = "PELTRANO.BAK";
constexpr const char* kStatsPrefix = "PELTRANO.";
constexpr int kLargestUserCapacity = 999;

bool IsThreeDigits(std::string_view text) {
  if (text.size() != 3) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// The file number the program gives the position at `index`.
std::string OwnFileNumber(int index) { return core::ThreeDigits(index + 1); }

}  // namespace

int UserList::CapacityFor(int maxUsers) { return std::min(maxUsers, kLargestUserCapacity); }

// The length and the upper-cased first letter: the same for a name and
// for the name upper-cased.
std::size_t UserList::ShapeOf(std::string_view name) {
  std::size_t first = name.empty() ? 0 : core::UpperCaseByte(static_cast<unsigned char>(name[0]));
  return (name.size() * 256 + first) % kShapes;
}

void UserList::MakeIndex() const {
  shapes_.reset();
  std::vector<std::string_view> names;
  names.reserve(entries_.size());
  for (const UserEntry& entry : entries_) {
    names.push_back(entry.name);
    shapes_.set(ShapeOf(entry.name));
  }
  names_ = NameTable(names);
  indexed_ = true;
}

int UserList::Find(std::string_view name) const {
  if (!indexed_) MakeIndex();
  return names_.Find(name);
}

int UserList::FindUpperCased(std::string_view name) const {
  if (!indexed_) MakeIndex();
  return names_.FindUpperCased(name);
}

bool UserList::MayHold(std::string_view name) const {
  if (!indexed_) MakeIndex();
  return shapes_.test(ShapeOf(name));
}

AddResult UserList::Add(const std::string& name) {
  std::string upper = core::UpperCase(name);
  if (!FitsQuotedField(upper)) return {AddOutcome::kNameRefused, ""};
  if (Find(upper) >= 0) return {AddOutcome::kAlreadyListed, ""};
  for (int index = 0; index < size(); ++index) {
    UserEntry& entry = entries_[static_cast<std::size_t>(index)];
    if (entry.name != kFreeName) continue;
    entry.name = upper;
    Changed();
    // A hand-edited number that names no statistics file of this position
    // is replaced by the one the position is used with.
    if (!IsThreeDigits(entry.fileNumber)) entry.fileNumber = OwnFileNumber(index);
    return {AddOutcome::kTookFreePosition, entry.fileNumber};
  }
  if (!Append({upper, OwnFileNumber(size())})) return {AddOutcome::kListFull, ""};
  return {AddOutcome::kAppended, entries_.back().fileNumber};
}

void UserList::Free(int index) {
  entries_[static_cast<std::size_t>(index)].name = kFreeName;
  Changed();
}

bool UserList::Append(UserEntry entry) {
  if (size() >= capacity_) return false;
  entries_.push_back(std::move(entry));
  Changed();
  return true;
}

std::string UserList::StatsFileName(int index) const {
  if (index < 0 || index >= size()) return kStatsPrefix + OwnFileNumber(index);
  const std::string& number = entries_[static_cast<std::size_t>(index)].fileNumber;
  return kStatsPrefix + (IsThreeDigits(number) ? number : OwnFileNumber(index));
}

int UserList::StatsFileNumber(int index) const {
  const std::string* number = nullptr;
  if (index >= 0 && index < size()) number = &entries_[static_cast<std::size_t>(index)].fileNumber;
  if (number && IsThreeDigits(*number))
    return ((*number)[0] - '0') * 100 + ((*number)[1] - '0') * 10 + ((*number)[2] - '0');
  return index + 1;
}

core::Result<bool> UserList::Load(platform::FileSystem& files, bool keepBeyond) {
  entries_.clear();
  Changed();
  core::Result<PairFileContent> read =
      ReadPairFile(files, kUserListFile, core::loc::kListRead, core::loc::kListOpen, capacity_, keepBeyond);
  if (!read.ok()) return read.status();
  PairFileContent& content = *read;
  for (Pair& pair : content.entries) entries_.push_back({std::move(pair.first), std::move(pair.second)});
  beyond_ = std::move(content.beyond);
  beyondCount_ = content.beyondCount;
  beyondDropped_ = !keepBeyond && beyondCount_ > 0;
  return !content.missing;
}

std::string UserList::Text() const {
  // Saving it would lose the lines beyond it.
  if (beyondDropped_) throw std::logic_error("a list read without its lines beyond it is saved");
  std::string lines;
  for (const UserEntry& entry : entries_) lines += PairLine(entry.name, entry.fileNumber);
  return lines += beyond_;
}

void WriteUserList(const UserList& list, FolderChange& change, bool backUp) {
  const std::string listFile = HostNameOf(change.files(), kUserListFile);
  const std::string backup = HostNameOf(change.files(), kBackupFile);
  // The new list first, then the backup steps.
  change.Write(listFile, list.Text(), core::loc::kListWrite);
  if (!backUp) return;
  // The backup never fails the save: a folder or a device at PELTRANO.BAK
  // leaves the list without a backup. (A link is refused by the change.)
  platform::FileKind kind = platform::FileKind::kMissing;
  if (change.files().Inspect(backup, kind) != platform::err::kNone) return;
  if (kind != platform::FileKind::kMissing && kind != platform::FileKind::kRegular &&
      kind != platform::FileKind::kSymbolicLink)
    return;
  // A list that cannot be read is not made the backup, and the old backup
  // goes all the same.
  std::string old;
  if (core::ReadOwnFile(change.files(), kUserListFile, old, core::loc::kListBackup).failed())
    change.Delete(backup, core::loc::kListBackup);
  else
    change.Write(backup, std::move(old), core::loc::kListBackup, listFile);
}

DeleteOutcome DeleteUserName(UserList& list, const std::string& name, FolderChange& change) {
  int index = list.Find(core::UpperCase(name));
  if (index < 0) return DeleteOutcome::kNotFound;
  change.Delete(HostNameOf(change.files(), list.StatsFileName(index)), core::loc::kStatsDelete);
  list.Free(index);
  return DeleteOutcome::kDeleted;
}

bool IsStatsFileName(const std::string& fileName) {
  constexpr std::string_view kPrefix = kStatsPrefix;
  std::string_view name = fileName;
  return name.size() == kPrefix.size() + 3 && name.starts_with(kPrefix) && IsThreeDigits(name.substr(kPrefix.size()));
}

}  // namespace store
