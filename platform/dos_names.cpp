#include "platform/dos_names.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <vector>

#include "platform/file_system.h"

namespace platform {
namespace {

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    unsigned char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x -= 32;
    if (y >= 'a' && y <= 'z') y -= 32;
    if (x != y) return false;
  }
  return true;
}

std::vector<std::string> SplitParts(const std::string& name) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : name) {
    if (c == '/' || c == '\\') {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

std::string Join(const std::string& folder, const std::string& part) {
  if (folder.empty()) return part;
  if (folder.back() == '/') return folder + part;
  return folder + "/" + part;
}

// Finds `part` inside `folder`, exactly or else in any letter case.
std::optional<std::string> FindPart(FileSystem& files, const std::string& folder,
                                    const std::string& part) {
  std::string exact = Join(folder, part);
  if (part == "." || part == ".." || files.Exists(exact)) return exact;
  for (const std::string& entry : files.ListNames(folder))
    if (SameIgnoringCase(entry, part)) return Join(folder, entry);
  return std::nullopt;
}

std::optional<std::string> ResolveFrom(FileSystem& files, std::string folder,
                                       const std::vector<std::string>& parts, bool forWriting) {
  if (parts.empty()) return std::nullopt;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    bool last = i + 1 == parts.size();
    auto found = FindPart(files, folder, parts[i]);
    if (!found) {
      if (last && forWriting) return Join(folder, parts[i]);
      return std::nullopt;
    }
    if (!last && !files.IsDirectory(*found)) return std::nullopt;
    folder = *found;
  }
  return folder;
}

std::string AbsoluteFolder(const std::string& folder) {
  char resolved[PATH_MAX];
  if (realpath(folder.empty() ? "." : folder.c_str(), resolved)) return resolved;
  return folder.empty() ? "." : folder;
}

bool HasDriveLetter(const std::string& name) {
  if (name.size() < 2 || name[1] != ':') return false;
  unsigned char letter = name[0];
  return (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
}

}  // namespace

std::optional<std::string> ResolveDosName(FileSystem& files, const DosNameRequest& request) {
  const std::string& name = request.name;
  if (name.empty()) return std::nullopt;
  // Drive names come from PCBoard's files and are only ever read.
  if (HasDriveLetter(name)) {
    std::vector<std::string> rest = SplitParts(name.substr(2));
    std::string folder = AbsoluteFolder(request.driveSearchStart);
    for (;;) {
      auto found = ResolveFrom(files, folder, rest, false);
      if (found) return found;
      if (folder == "/" || folder.empty()) return std::nullopt;
      auto slash = folder.rfind('/');
      folder = slash == 0 || slash == std::string::npos ? "/" : folder.substr(0, slash);
    }
  }
  bool absolute = name[0] == '/' || name[0] == '\\';
  return ResolveFrom(files, absolute ? "/" : "", SplitParts(name), request.forWriting);
}

}  // namespace platform
