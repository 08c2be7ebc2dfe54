#include "store/data_folder_names.h"

#include <vector>

#include "core/files.h"
#include "platform/ascii_case.h"

namespace store {

void DataFolderNames::List() {
  listed_ = true;
  std::vector<std::string> names;
  if (files_.ReadFolder("", names) != platform::err::kNone) return;
  readable_ = true;
  for (std::string& name : names) {
    Spelling& spelling = byUpperCase_[platform::UpperAscii(name)];
    if (spelling.names++ == 0) spelling.first = name;
    names_.insert(std::move(name));
  }
}

std::string DataFolderNames::Find(const std::string& name) {
  if (!listed_) List();
  // A name of a folder's path, or a folder that cannot be read: the lookup
  // as every other file's.
  if (!readable_ || name.find_first_of("/\\:") != std::string::npos || name == "." || name == "..")
    return core::ResolveForWriting(files_, name).value_or(name);
  if (names_.contains(name)) return name;
  auto other = byUpperCase_.find(platform::UpperAscii(name));
  return other != byUpperCase_.end() ? other->second.first : name;
}

void DataFolderNames::Made(const std::string& name) {
  if (!readable_ || names_.contains(name)) return;
  Spelling& spelling = byUpperCase_[platform::UpperAscii(name)];
  // Where a new name comes in the folder's order is the file system's:
  // beside another of its spelling, the folder is read again.
  if (spelling.names > 0) return Forget();
  spelling = {name, 1};
  names_.insert(name);
}

void DataFolderNames::Removed(const std::string& name) {
  if (!readable_ || names_.erase(name) == 0) return;
  auto spelling = byUpperCase_.find(platform::UpperAscii(name));
  if (spelling == byUpperCase_.end()) return;
  if (--spelling->second.names == 0) {
    byUpperCase_.erase(spelling);
  } else if (spelling->second.first == name) {
    // The next of its spelling in the folder's order is the folder's to say.
    Forget();
  }
}

void DataFolderNames::Forget() {
  listed_ = false;
  readable_ = false;
  names_.clear();
  byUpperCase_.clear();
}

}  // namespace store
