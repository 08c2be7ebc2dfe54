#include "stats/pcboard_config.h"

#include "core/files.h"
#include "core/host_path.h"
#include "core/locations.h"
#include "platform/host.h"
#include "platform/path_folder.h"

namespace stats {
namespace {

constexpr int kCallerLogItem = 30;
constexpr int kLayoutItem = 90;

bool HasDriveLetter(const std::string& name) { return name.size() >= 2 && name[1] == ':'; }

}  // namespace

std::string OpenFailureLine(platform::FileSystem& files, const std::string& dosName, const std::string& path,
                            int errorNumber, const std::string& driveSearchStart) {
  std::string line = core::HostPathLine(files, path.empty() ? dosName : path, errorNumber);
  if (HasDriveLetter(path.empty() ? dosName : path) && errorNumber == platform::err::kFileNotFound)
    line += " (looked for under " + core::HostPathForMessage(files, driveSearchStart) + " and each folder above it)";
  return line;
}

std::optional<PcbConfigFailure> ReadPcbConfig(store::RunData& run) {
  // PCBoard may hold the file locked: its open and its reads are tolerant,
  // and a failed read simply leaves the item empty.
  platform::FileSystem& files = run.host().files();
  core::InputFile pcboard;
  if (core::FileResult opened = pcboard.Open(files, run.pcbDatPath, core::loc::kPcbDatRead); opened.failed())
    return PcbConfigFailure{"ERROR:  Unable to Open " + run.pcbDatPath + "!  Program aborted.",
                            OpenFailureLine(files, run.pcbDatPath, opened.path, opened.errorNumber, {})};
  std::string hostPath = core::ResolveForReading(files, run.pcbDatPath).value_or(run.pcbDatPath);
  run.pcbDatFolder = platform::FolderOf(hostPath);

  // How far the reads got, for the sysop when item 30 stays empty.
  int itemsRead = 0;
  int readError = 0;
  auto readItem = [&] {
    std::string item;
    core::FileResult read = pcboard.ReadItem(item, core::loc::kPcbDatRead);
    if (read.failed() && !readError) readError = read.errorNumber;
    if (!readError) ++itemsRead;
    return item;
  };
  for (int item = 1; item < kCallerLogItem; ++item) readItem();
  run.callerLogPath = readItem();
  for (int item = kCallerLogItem + 1; item < kLayoutItem; ++item) readItem();
  run.altLogLayout = readItem() == "-1";
  if (run.altLogLayout) run.callerLogPath += readItem();
  pcboard.Close();

  if (!run.callerLogPath.empty()) return std::nullopt;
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
