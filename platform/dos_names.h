#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/drive_folders.h"

namespace platform {

class FileSystem;

// Whether `name` begins with a drive: a letter A to Z (either case) and
// ":" ("C:\PCB\CALLER", "c:", "D:CALLER"). "1:X" or ":X" names no drive,
// and is looked for as any other name.
bool HasDriveLetter(std::string_view name);

// DOS file names on this host: "\" and "/" both separate folders, and a
// part that does not exist exactly is matched without regard to letter case.
// A name beginning with a drive letter ("C:\PCB\CALLER") is looked for in
// the drive's folder when `drives` places it there, else under the nearest
// folder, from `driveSearchStart` upwards, that holds the rest of the name.
// An empty result means the name cannot be resolved.
struct DosNameRequest {
  std::string name;
  std::string driveSearchStart;          // host folder; empty means the current one
  bool forWriting = false;               // the last part may be new
  const DriveFolders* drives = nullptr;  // none: no drive is placed
};

// 0 with the host path, or why the name cannot be resolved: 53 when it does
// not exist, 76 when a folder of it does not, and the error of a folder
// that exists but may not be searched or read (70), so that such a name is
// never taken for a missing one. An empty name gives 64.
int ResolveDosName(FileSystem& files, const DosNameRequest& request, std::string& path);

// The same without the reason: empty when the name cannot be resolved.
std::optional<std::string> ResolveDosName(FileSystem& files, const DosNameRequest& request);

}  // namespace platform
