#include "store/user_list.h"

#include "core/error_trap.h"
#include "core/files.h"
#include "core/interaction.h"
#include "core/locations.h"
#include "core/state.h"
#include "core/text.h"
#include "platform/host.h"
#include "store/pair_file.h"
#include "store/status_line.h"
#include "textui/status_row.h"

namespace store {
namespace {

constexpr const char* kListFile = "PELTRANO.LST";
constexpr const char* kBackupFile = "PELTRANO.BAK";
constexpr const char* kStatsPrefix = "PELTRANO.";
constexpr int kRow = textui::kStatusRow;

platform::Console& Console() { return platform::TheHost().console(); }

bool IsThreeDigits(const std::string& text) {
  if (text.size() != 3) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// The backup steps fail normally when either file is missing; no failure of
// them is seen by anything later.
void BackUpList() {
  core::BeginTolerant();
  core::DeleteFile(kBackupFile, core::loc::kListBackup);
  core::EndTolerantFailed();
  core::BeginTolerant();
  core::RenameFile(kListFile, kBackupFile, core::loc::kListBackup);
  core::EndTolerantFailed();
}

}  // namespace

void LoadUserList() {
  core::ProgramState& s = core::State();
  ClearStatusLine();
  Console().Locate(kRow, 3);
  Console().Write("Reading Peltrano.Lst file ..");
  s.UserCount = 0;

  core::InputFile file;
  core::BeginTolerant();
  file.Open(kListFile, core::loc::kListRead);
  if (core::EndTolerantFailed()) return;
  // Lines beyond the table's capacity stay unread; the next save writes
  // the table as it is.
  int capacity = core::UserCapacity();
  while (!file.AtEnd() && s.UserCount < capacity) {
    Pair pair;
    ReadPair(file, pair, core::loc::kListRead);
    ++s.UserCount;
    s.UserList[s.UserCount] = {pair.first, pair.second};
  }
  file.Close();
  Console().WriteLine("Done!");
  core::PauseSeconds(1);
}

void SaveUserList() {
  const core::ProgramState& s = core::State();
  if (s.UserCount == 0) return;
  ClearStatusLine();
  Console().Locate(kRow, 3);
  Console().WriteLine("Backing up Peltrano.Lst");

  // The new list is complete in its temporary file before the old one is
  // moved to PELTRANO.BAK, so a failed write leaves both files as they were.
  core::OutputFile file;
  file.Create(kListFile, core::loc::kListWrite);
  for (int position = 1; position <= s.UserCount; ++position)
    WritePair(file, s.UserList[position].name, s.UserList[position].fileNumber);
  file.FinishWriting();

  BackUpList();
  Console().Locate(kRow, 3);
  Console().Write("Writing new Peltrano.Lst file ..");
  file.Close();
  Console().WriteLine("Done!");
  core::PauseSeconds(1);
}

int FindUserName(const std::string& name) {
  const core::ProgramState& s = core::State();
  for (int position = 1; position <= s.UserCount; ++position)
    if (s.UserList[position].name == name) return position;
  return 0;
}

AddResult AddUserName(const std::string& name) {
  core::ProgramState& s = core::State();
  // Callers pass the name upper-cased; the rule changes nothing the second
  // time, and this way a name in any case is found as listed.
  std::string upper = core::UpperCase(name);
  if (!FitsQuotedField(upper)) return {AddOutcome::kNameRefused, ""};
  if (FindUserName(upper) != 0) return {AddOutcome::kAlreadyListed, ""};
  for (int position = 1; position <= s.UserCount; ++position) {
    core::UserEntry& entry = s.UserList[position];
    if (entry.name != kFreeName) continue;
    entry.name = upper;
    // A hand-edited number that names no statistics file of this position
    // is replaced by the one the position is used with.
    if (!IsThreeDigits(entry.fileNumber)) entry.fileNumber = core::ThreeDigits(position);
    return {AddOutcome::kTookFreePosition, entry.fileNumber};
  }
  if (s.UserCount >= core::UserCapacity()) return {AddOutcome::kListFull, ""};
  ++s.UserCount;
  s.UserList[s.UserCount] = {upper, core::ThreeDigits(s.UserCount)};
  return {AddOutcome::kAppended, s.UserList[s.UserCount].fileNumber};
}

DeleteOutcome DeleteUserName(const std::string& name) {
  core::ProgramState& s = core::State();
  int position = FindUserName(core::UpperCase(name));
  if (position == 0) return DeleteOutcome::kNotFound;
  core::BeginTolerant();
  core::DeleteFile(StatsFileName(position), core::loc::kStatsDelete);
  core::EndTolerantFailed();
  s.UserList[position].name = kFreeName;
  return DeleteOutcome::kDeleted;
}

std::string StatsFileName(int position) {
  const auto& list = core::State().UserList;
  if (position < 1 || position >= static_cast<int>(list.size()))
    return kStatsPrefix + core::ThreeDigits(position);
  const std::string& number = list[position].fileNumber;
  return kStatsPrefix + (IsThreeDigits(number) ? number : core::ThreeDigits(position));
}

bool IsStatsFileName(const std::string& fileName) {
  std::string prefix = kStatsPrefix;
  return fileName.size() == prefix.size() + 3 && fileName.compare(0, prefix.size(), prefix) == 0 &&
         IsThreeDigits(fileName.substr(prefix.size()));
}

}  // namespace store
