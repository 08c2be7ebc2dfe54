#pragma once
#include <bitset>
#include <string>
#include <string_view>
#include <vector>

#include "core/files.h"
#include "core/status.h"
#include "store/folder_change.h"
#include "store/name_table.h"

namespace store {

// The list of monitored users in the data folder.
inline constexpr const char* kUserListFile = "PELTRANO.LST";

// The name a free position holds in the list and in PELTRANO.LST.
inline constexpr const char* kFreeName = "**";

// One position of the list: the monitored user's name (kFreeName when free)
// and the position's three-digit file number.
struct UserEntry {
  std::string name;
  std::string fileNumber;
};

enum class AddOutcome {
  kAlreadyListed,     // nothing changed
  kTookFreePosition,  // the lowest free position, with its file number
  kAppended,          // a new position after the last
  kListFull,          // no free position and no room: refused
  kNameRefused,       // the name cannot be stored (it holds a double quote)
};
struct AddResult {
  AddOutcome outcome;
  std::string fileNumber;  // for kTookFreePosition and kAppended
};

// The monitored users (UserList): positions numbered from 0 here, shown and
// numbered from 1 (position p is index p - 1, its file number p as three
// digits), at most `capacity` of them.
class UserList {
 public:
  // Positions a list can number: the user limit, but file numbers have
  // three digits, so never more than 999.
  static int CapacityFor(int maxUsers);

  explicit UserList(int capacity = 0) : capacity_(capacity) {}

  int capacity() const { return capacity_; }
  int size() const { return static_cast<int>(entries_.size()); }
  bool empty() const { return entries_.empty(); }
  const UserEntry& operator[](int index) const { return entries_[static_cast<std::size_t>(index)]; }
  std::vector<UserEntry>::const_iterator begin() const { return entries_.begin(); }
  std::vector<UserEntry>::const_iterator end() const { return entries_.end(); }

  // The index of the first position holding exactly `name`, or -1. The
  // names are looked up in a table of the first position of each, made
  // again after a change.
  int Find(std::string_view name) const;
  // The same for `name` upper-cased, as a caller line holds it: the scan
  // asks for every caller line that may be monitored, and no string is
  // built.
  int FindUpperCased(std::string_view name) const;
  // False when no position holds `name` upper-cased: told from its length
  // and first letter alone, so that most callers of a log need neither
  // upper-casing nor looking up. True may still find nothing.
  bool MayHold(std::string_view name) const;
  // The name, upper-cased by the upper-casing rule (which changes nothing
  // in a name already upper-cased), put in the lowest free position or
  // after the last; memory only.
  AddResult Add(const std::string& name);
  // Marks the position free; memory only.
  void Free(int index);
  // Appends a position as it is (loading, tests); false when the list is full.
  bool Append(UserEntry entry);

  // "PELTRANO." followed by the position's file number. A file number that
  // is not three digits (a hand-edited PELTRANO.LST) could name a file
  // anywhere; such a position uses the three digits of its own position, the
  // number the program gives every position, so a statistics file is always
  // PELTRANO.nnn in the current directory.
  std::string StatsFileName(int index) const;
  // The number nnn of that file.
  int StatsFileNumber(int index) const;

  // PELTRANO.LST into the list, emptied first: false when the file does not
  // exist (the list stays empty); one that cannot be opened or read is its
  // failure. Lines beyond the capacity are kept aside, unchanged.
  // With `keepBeyond` false the lines beyond are only counted, for a run
  // that never saves the list (a statistics run without the menu).
  core::Result<bool> Load(platform::FileSystem& files, bool keepBeyond = true);
  // Lines of PELTRANO.LST beyond the capacity: not monitored, but written
  // back by WriteUserList after the list's own positions.
  int beyondCount() const { return beyondCount_; }
  // The list as PELTRANO.LST holds it: its positions, then the lines
  // beyond its capacity.
  std::string Text() const;

 private:
  void Changed() { indexed_ = false; }

  std::vector<UserEntry> entries_;
  int capacity_ = 0;
  std::string beyond_;
  int beyondCount_ = 0;
  bool beyondDropped_ = false;
  mutable NameTable names_;
  // One bit for each length and first letter of a name held (folded).
  static constexpr std::size_t kShapes = 4096;
  static std::size_t ShapeOf(std::string_view upperCasedOrNot);
  mutable std::bitset<kShapes> shapes_;
  mutable bool indexed_ = false;
  void MakeIndex() const;
};

// PELTRANO.LST to be written anew from the list by the change, the list it
// replaces moved to PELTRANO.BAK (no PELTRANO.BAK is left when there was
// no list to move). Without `backUp`, PELTRANO.BAK stays as it is: the list
// is saved again within one dialogue, whose first save made the backup.
void WriteUserList(const UserList& list, FolderChange& change, bool backUp = true);

enum class DeleteOutcome { kDeleted, kNotFound };
// Frees the position of the name (upper-cased); its statistics file is
// deleted by the change.
DeleteOutcome DeleteUserName(UserList& list, const std::string& name, FolderChange& change);

// Whether `fileName` is a statistics file name: "PELTRANO." and three digits.
bool IsStatsFileName(const std::string& fileName);

}  // namespace store
