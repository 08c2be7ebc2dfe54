#include "core/host_path.h"

#include "platform/file_system.h"

namespace core {
namespace {

bool HasDriveLetter(const std::string& name) {
  return name.size() >= 2 && name[1] == ':' &&
         ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
}

}  // namespace

std::string HostPathForMessage(platform::FileSystem& files, const std::string& path) {
  if (path.empty()) return files.CurrentFolder();
  if (HasDriveLetter(path)) return path;
  std::string hostPath = path;
  for (char& c : hostPath)
    if (c == '\\') c = '/';
  return files.AbsolutePath(hostPath);
}

std::string HostPathLine(platform::FileSystem& files, const std::string& path, int errorNumber) {
  std::string shown = HostPathForMessage(files, path);
  // A folder where a file was expected is the usual cause of 75.
  platform::FileKind kind = platform::FileKind::kMissing;
  const char* reason = platform::HostErrorText(errorNumber);
  if (errorNumber == platform::err::kPathFileAccess && !path.empty() &&
      files.Inspect(shown, kind) == platform::err::kNone &&
      kind == platform::FileKind::kDirectory)
    reason = "Is a directory";
  return "peltrano: " + shown + ": " + reason;
}

}  // namespace core
