#include "core/host_path.h"

#include <optional>

#include "platform/dos_names.h"
#include "platform/file_system.h"

namespace core {

std::string HostPathForMessage(platform::FileSystem& files, const std::string& path) {
  if (path.empty()) return files.CurrentFolder();
  if (platform::HasDriveLetter(path)) return path;
  std::string hostPath = path;
  for (char& c : hostPath)
    if (c == '\\') c = '/';
  return files.AbsolutePath(hostPath);
}

std::string HostPathLine(platform::FileSystem& files, const std::string& path, int errorNumber) {
  std::string shown = HostPathForMessage(files, path);
  // The system's own reason, and the file it concerned, where it is known:
  // the error number folds several causes into one.
  if (!path.empty())
    if (std::optional<platform::HostCause> cause = files.HostCauseOf(shown, errorNumber))
      return "peltrano: " + cause->path + ": " + platform::HostErrorWords(cause->hostError);
  // A folder where a file was expected is the usual cause of 75.
  platform::FileKind kind = platform::FileKind::kMissing;
  const char* reason = platform::HostErrorText(errorNumber);
  if (errorNumber == platform::err::kPathFileAccess && !path.empty() &&
      files.Inspect(shown, kind) == platform::err::kNone && kind == platform::FileKind::kDirectory)
    reason = "Is a directory";
  return "peltrano: " + shown + ": " + reason;
}

}  // namespace core
