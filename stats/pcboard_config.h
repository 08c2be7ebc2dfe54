#pragma once
#include <string>
#include <variant>

#include "platform/host.h"

namespace stats {

// Why the program cannot go on: its DOS message, and the line for
// standard error that names the host path and the reason.
struct PcbConfigFailure {
  std::string line;
  std::string hostLine;
};

// What PCBOARD.DAT tells the run (RunSettings' fields of the same names).
struct PcbConfig {
  std::string pcbDatFolder = {};  // the host folder PCBOARD.DAT is in
  std::string callerLogPath = {};
  bool altLogLayout = false;
};

// Reads PCBOARD.DAT at `pcbDatPath` (the /F= value) once, for the plan:
// what it says, or the lines that end the program when it cannot go on.
std::variant<PcbConfig, PcbConfigFailure> ReadPcbConfig(platform::Host& host, const std::string& pcbDatPath);

// The line for standard error when a file named `dosName` cannot be opened
// (error number `errorNumber`, host path `path` where it was found): a
// drive-letter name that was not found says where it was looked for: in
// the drive's folder of `drives`, or from `driveSearchStart` upwards, with
// how --drive places the drive.
std::string OpenFailureLine(platform::FileSystem& files, const std::string& dosName, const std::string& path,
                            int errorNumber, const std::string& driveSearchStart, const platform::DriveFolders& drives);

}  // namespace stats
