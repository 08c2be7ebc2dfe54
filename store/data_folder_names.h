#pragma once
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/file_system.h"

namespace store {

// The names of the data folder, read once for all the renames and deletions
// of a commit, which the folder's lock keeps from anyone else's change. A
// commit of a busy board puts a hundred files and more in place, and each
// name it could not find as written would otherwise read the whole folder
// again for one in another letter case.
//
// A name is found as the DOS names' lookup finds it: as written when such a
// name exists, else the first in the folder's order that differs from it in
// letter case only, else as written (a new file). The commit's own changes
// are told, so a name looked up after them is found as it then stands.
class DataFolderNames {
 public:
  explicit DataFolderNames(platform::FileSystem& files) : files_(files) {}

  // The host name of the data folder's file of the program's name `name`.
  std::string Find(const std::string& name);
  // The commit made `name` (a rename put a file there), or removed it.
  void Made(const std::string& name);
  void Removed(const std::string& name);

 private:
  void List();
  void Forget();  // read again at the next look-up

  platform::FileSystem& files_;
  bool listed_ = false;
  bool readable_ = false;  // else every name is looked up on its own
  std::unordered_set<std::string> names_;
  // Each spelling blind to letter case: its first name in the folder's
  // order, and how many names have it.
  struct Spelling {
    std::string first;
    int names = 0;
  };
  std::unordered_map<std::string, Spelling> byUpperCase_;
};

}  // namespace store
