#pragma once
#include <string>

namespace store {

// The name a free position holds in UserList and PELTRANO.LST.
inline constexpr const char* kFreeName = "**";

// PELTRANO.LST into UserList and UserCount (start-up), with its status text.
void LoadUserList();
// PELTRANO.LST backed up to PELTRANO.BAK and written anew from UserList.
void SaveUserList();

// First position 1..UserCount whose name equals `name`, or 0.
int FindUserName(const std::string& name);

enum class AddOutcome {
  kAlreadyListed,     // nothing changed
  kTookFreePosition,  // the lowest free position, with its file number
  kAppended,          // a new position at UserCount + 1
  kListFull,          // no free position and UserCount = capacity: refused
  kNameRefused,       // the name cannot be stored (it holds a double quote)
};
struct AddResult {
  AddOutcome outcome;
  std::string fileNumber;  // for kTookFreePosition and kAppended
};
// `name` already upper-cased; memory only.
AddResult AddUserName(const std::string& name);

enum class DeleteOutcome { kDeleted, kNotFound };
// Frees the name's position ("**") and deletes its statistics file at once.
DeleteOutcome DeleteUserName(const std::string& name);

// "PELTRANO." followed by the position's file number. A file number that
// is not three digits (a hand-edited PELTRANO.LST) could name a file
// anywhere; such a position uses the three digits of its own position, the
// number the program gives every position, so a statistics file is always
// PELTRANO.nnn in the current directory.
std::string StatsFileName(int position);

// Whether `fileName` is a statistics file name: "PELTRANO." and three digits.
bool IsStatsFileName(const std::string& fileName);

}  // namespace store
