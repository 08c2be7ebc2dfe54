#include "stats/pcboard_config.h"

#include "core/files.h"
#include "core/locations.h"

namespace stats {
namespace {

constexpr int kCallerLogItem = 30;
constexpr int kLayoutItem = 90;

std::string FolderOf(const std::string& path) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::optional<std::string> ReadPcbConfig(store::RunData& run) {
  // PCBoard may hold the file locked: its open and its reads are tolerant,
  // and a failed read simply leaves the item empty.
  core::InputFile pcboard;
  if (pcboard.Open(run.pcbDatPath, core::loc::kPcbDatRead).failed())
    return "ERROR:  Unable to Open " + run.pcbDatPath + "!  Program aborted.";
  if (auto path = core::ResolveForReading(run.pcbDatPath)) run.pcbDatFolder = FolderOf(*path);

  auto readItem = [&] {
    std::string item;
    core::Tolerate(pcboard.ReadItem(item, core::loc::kPcbDatRead));
    return item;
  };
  for (int item = 1; item < kCallerLogItem; ++item) readItem();
  run.callerLogPath = readItem();
  for (int item = kCallerLogItem + 1; item < kLayoutItem; ++item) readItem();
  run.altLogLayout = readItem() == "-1";
  if (run.altLogLayout) run.callerLogPath += readItem();
  pcboard.Close();

  if (run.callerLogPath.empty()) return "A file is locked.  Try again later.";
  return std::nullopt;
}

}  // namespace stats
