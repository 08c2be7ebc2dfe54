#pragma once
#include <optional>
#include <string>

#include "platform/host.h"
#include "stats/run_settings.h"

namespace stats {

// Why the program cannot go on: its DOS message, and the line for
// standard error that names the host path and the reason.
struct PcbConfigFailure {
  std::string line;
  std::string hostLine;
};

// Reads PCBOARD.DAT (the settings' `pcbDatPath`) once, for the plan, and
// sets `pcbDatFolder`, `callerLogPath` and `altLogLayout`. When the program
// cannot go on, returns the lines that end it.
std::optional<PcbConfigFailure> ReadPcbConfig(platform::Host& host, RunSettings& settings);

// The line for standard error when a file named `dosName` cannot be opened
// (error number `errorNumber`, host path `path` where it was found): a
// drive-letter name that was not found says where it was looked for: in
// the drive's folder of `drives`, or from `driveSearchStart` upwards, with
// how --drive places the drive.
std::string OpenFailureLine(platform::FileSystem& files, const std::string& dosName, const std::string& path,
                            int errorNumber, const std::string& driveSearchStart, const platform::DriveFolders& drives);

}  // namespace stats
