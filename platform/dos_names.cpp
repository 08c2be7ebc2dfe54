#include "platform/dos_names.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <vector>

#include "platform/ascii_case.h"
#include "platform/file_system.h"
#include "platform/path_folder.h"

namespace platform {
namespace {

constexpr int kBadFileName = 64;

// Finds `part` inside `folder`: as written first, and only when no such
// name exists there, in any letter case. 0 and the path, 53 when there is
// none, or why the folder cannot be looked into.
int FindPart(FileSystem& files, const std::string& folder, const std::string& part, std::string& found) {
  std::string exact = JoinedPath(folder, part);
  FileKind kind = FileKind::kMissing;
  if (part == "." || part == "..")
    kind = FileKind::kDirectory;
  else if (int error = files.Inspect(exact, kind))
    return error;
  if (kind != FileKind::kMissing) {
    found = exact;
    return err::kNone;
  }
  std::vector<std::string> names;
  if (int error = files.ReadFolder(folder, names)) return error;
  for (const std::string& entry : names) {
    if (SameIgnoringAsciiCase(entry, part)) {
      found = JoinedPath(folder, entry);
      return err::kNone;
    }
  }
  return err::kFileNotFound;
}

int ResolveFrom(FileSystem& files, std::string folder, const std::vector<std::string>& parts, bool forWriting,
                std::string& path) {
  if (parts.empty()) return err::kFileNotFound;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    bool last = i + 1 == parts.size();
    std::string found;
    int error = FindPart(files, folder, parts[i], found);
    if (error == err::kFileNotFound) {
      if (!last) return err::kPathNotFound;
      if (!forWriting) return err::kFileNotFound;
      path = JoinedPath(folder, parts[i]);
      return err::kNone;
    }
    if (error) return error;
    if (!last && !files.IsDirectory(found)) return err::kPathNotFound;
    folder = found;
  }
  path = folder;
  return err::kNone;
}

std::string AbsoluteFolder(const std::string& folder) {
  char resolved[PATH_MAX];
  if (realpath(folder.empty() ? "." : folder.c_str(), resolved)) return resolved;
  return folder.empty() ? "." : folder;
}

}  // namespace

bool HasDriveLetter(std::string_view name) {
  if (name.size() < 2 || name[1] != ':') return false;
  unsigned char letter = name[0];
  return (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
}

int ResolveDosName(FileSystem& files, const DosNameRequest& request, std::string& path) {
  const std::string& name = request.name;
  if (name.empty()) return kBadFileName;
  // Drive names come from PCBoard's files and are only ever read. The first
  // folder upwards that holds the rest wins; when none does, a folder that
  // could not be looked into is reported rather than "not found".
  if (HasDriveLetter(name)) {
    std::vector<std::string> rest = PartsOfPath(name.substr(2), true);
    if (const std::string* root = request.drives ? request.drives->FolderOf(name[0]) : nullptr)
      return ResolveFrom(files, *root, rest, false, path);
    std::string folder = AbsoluteFolder(request.driveSearchStart);
    int firstRefusal = err::kNone;
    for (;;) {
      int error = ResolveFrom(files, folder, rest, false, path);
      if (error == err::kNone) return error;
      if (error != err::kFileNotFound && error != err::kPathNotFound && !firstRefusal) firstRefusal = error;
      if (folder == "/" || folder.empty()) return firstRefusal ? firstRefusal : err::kFileNotFound;
      auto slash = folder.rfind('/');
      folder = slash == 0 || slash == std::string::npos ? "/" : folder.substr(0, slash);
    }
  }
  bool absolute = name[0] == '/' || name[0] == '\\';
  return ResolveFrom(files, absolute ? "/" : "", PartsOfPath(name, true), request.forWriting, path);
}

std::optional<std::string> ResolveDosName(FileSystem& files, const DosNameRequest& request) {
  std::string path;
  if (ResolveDosName(files, request, path) != err::kNone) return std::nullopt;
  return path;
}

}  // namespace platform
