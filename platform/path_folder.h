#pragma once
#include <string>
#include <vector>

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

// The names between a path's separators, empty ones left out: "a", "b" of
// "/a//b/". A DOS name separates its folders with a backslash as well.
inline std::vector<std::string> PartsOfPath(const std::string& path, bool backslashSeparates) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : path) {
    if (c == '/' || (backslashSeparates && c == '\\')) {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

// A name put after a folder: "c" of "" (the current folder), "/c" of "/", "a/c" of "a".
inline std::string JoinedPath(const std::string& folder, const std::string& part) {
  if (folder.empty()) return part;
  return folder.back() == '/' ? folder + part : folder + "/" + part;
}

}  // namespace platform
