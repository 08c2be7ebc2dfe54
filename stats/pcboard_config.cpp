#include "stats/pcboard_config.h"

#include "core/error_trap.h"
#include "core/files.h"
#include "core/locations.h"
#include "core/state.h"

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

void ReadPcbConfig() {
  core::ProgramState& s = core::State();
  // PCBoard may hold the file locked: its open and its reads are tolerant,
  // and a failed read simply leaves the item empty.
  core::BeginTolerant();
  core::InputFile pcboard;
  bool opened = pcboard.Open(s.PcbDatPath, core::loc::kPcbDatRead);
  if (!opened) {
    core::EndTolerantFailed();
    core::ShowEndLine("ERROR:  Unable to Open " + s.PcbDatPath + "!  Program aborted.");
    core::EndProgram(core::exit_status::kFailed);
  }
  if (auto path = core::ResolveForReading(s.PcbDatPath)) s.PcbDatFolder = FolderOf(*path);

  auto readItem = [&] {
    std::string item;
    pcboard.ReadItem(item, core::loc::kPcbDatRead);
    return item;
  };
  for (int item = 1; item < kCallerLogItem; ++item) readItem();
  s.CallerLogPath = readItem();
  for (int item = kCallerLogItem + 1; item < kLayoutItem; ++item) readItem();
  s.AltLogLayout = readItem() == "-1";
  if (s.AltLogLayout) s.CallerLogPath += readItem();
  pcboard.Close();
  core::EndTolerantFailed();

  if (s.CallerLogPath.empty()) {
    core::ShowEndLine("A file is locked.  Try again later.");
    core::EndProgram(core::exit_status::kFailed);
  }
}

}  // namespace stats
