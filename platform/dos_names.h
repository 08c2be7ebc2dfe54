#pragma once
#include <optional>
#include <string>

namespace platform {

class FileSystem;

// DOS file names on this host: "\" and "/" both separate folders, and a
// part that does not exist exactly is matched without regard to letter case.
// A name beginning with a drive letter ("C:\PCB\CALLER") is looked for under
// the nearest folder, from `driveSearchStart` upwards, that holds the rest of
// the name. An empty result means the name cannot be resolved.
struct DosNameRequest {
  std::string name;
  std::string driveSearchStart;  // host folder; empty means the current one
  bool forWriting = false;       // the last part may be new
};

std::optional<std::string> ResolveDosName(FileSystem& files, const DosNameRequest& request);

}  // namespace platform
