#include "stats/pcboard_config.h"

#include "core/files.h"
#include "core/host_path.h"
#include "core/locations.h"
#include "core/text.h"
#include "platform/dos_names.h"
#include "platform/host.h"
#include "platform/path_folder.h"

namespace stats {
namespace {

constexpr int kCallerLogItem = 30;
constexpr int kLayoutItem = 90;

}  // namespace

std::string OpenFailureLine(platform::FileSystem& files, const std::string& dosName, const std::string& path,
                            int errorNumber, const std::string& driveSearchStart,
                            const platform::DriveFolders& drives) {
  const std::string& name = path.empty() ? dosName : path;
  std::string line = core::HostPathLine(files, name, errorNumber);
  if (!platform::HasDriveLetter(name)) return line;
  const std::string drive = std::string(1, core::UpperCase(name.substr(0, 1))[0]) + ":";
  if (const std::string* root = drives.FolderOf(name[0])) {
    if (errorNumber == platform::err::kFileNotFound || errorNumber == platform::err::kPathNotFound)
      line += " (looked for under " + *root + ", where --drive puts drive " + drive + ")";
  } else if (errorNumber == platform::err::kFileNotFound) {
    line += " (looked for under " + core::HostPathForMessage(files, driveSearchStart) +
            " and each folder above it; --drive=" + drive.substr(0, 1) + "=FOLDER says where drive " + drive + " is)";
  }
  return line;
}

std::variant<PcbConfig, PcbConfigFailure> ReadPcbConfig(platform::Host& host, const std::string& pcbDatPath) {
  // PCBoard may hold the file locked: its open and its reads are tolerant,
  // and a failed read simply leaves the item empty.
  platform::FileSystem& files = host.files();
  core::InputFile pcboard;
  const platform::DriveFolders& drives = host.drives();
  if (core::Status opened = pcboard.Open(files, pcbDatPath, core::loc::kPcbDatRead, {}, &drives); opened.failed())
    return PcbConfigFailure{
        "ERROR:  Unable to Open " + pcbDatPath + "!  Program aborted.",
        OpenFailureLine(files, pcbDatPath, opened.failure().path, opened.failure().errorNumber, {}, drives)};
  std::string hostPath = core::ResolveForReading(files, pcbDatPath, &drives).value_or(pcbDatPath);
  PcbConfig config{.pcbDatFolder = platform::FolderOf(hostPath)};

  // How far the reads got, for the sysop when item 30 stays empty.
  int itemsRead = 0;
  int readError = 0;
  auto readItem = [&] {
    std::string item;
    core::Status read = pcboard.ReadItem(item, core::loc::kPcbDatRead);
    if (read.failed() && !readError) readError = read.failure().errorNumber;
    if (!readError) ++itemsRead;
    return item;
  };
  for (int item = 1; item < kCallerLogItem; ++item) readItem();
  config.callerLogPath = readItem();
  for (int item = kCallerLogItem + 1; item < kLayoutItem; ++item) readItem();
  config.altLogLayout = readItem() == "-1";
  if (config.altLogLayout) config.callerLogPath += readItem();
  pcboard.Close();

  if (!config.callerLogPath.empty()) return config;
  PcbConfigFailure failure{"A file is locked.  Try again later.", {}};
  if (itemsRead >= kCallerLogItem)
    failure.hostLine =
        "peltrano: " + core::HostPathForMessage(files, hostPath) + ": item 30, the caller log's name, is empty";
  else if (readError && readError != platform::err::kInputPastEnd)
    failure.hostLine =
        core::HostPathLine(files, hostPath, readError) + " (after item " + std::to_string(itemsRead) + ")";
  else
    failure.hostLine = "peltrano: " + core::HostPathForMessage(files, hostPath) + ": holds " +
                       std::to_string(itemsRead) + (itemsRead == 1 ? " item" : " items") +
                       "; PCBOARD.DAT must hold at least " + std::to_string(kCallerLogItem) +
                       " (item 30 names the caller log)";
  return failure;
}

}  // namespace stats
