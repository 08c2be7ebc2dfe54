#pragma once
#include <string>

namespace platform {

// The folder part of a host path as a name is put after it, its last slash
// included: "a/b/" of "a/b/c", "/" of "/c", "" of "c" (the current folder).
inline std::string FolderPrefixOf(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The folder that holds a host path, named as a folder is: "a/b" of
// "a/b/c", "/" of "/c", "" of "c" (the current folder).
inline std::string FolderOf(const std::string& path) {
  std::string prefix = FolderPrefixOf(path);
  if (prefix.size() > 1) prefix.pop_back();
  return prefix;
}

}  // namespace platform
