#include "app/export_refusal.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/data_folder_lock.h"
#include "core/error_trap.h"
#include "core/text.h"
#include "platform/dos_names.h"
#include "store/journal.h"

namespace app {
namespace {

// The files the program reads or writes in its data folder, which an export
// must never replace: a slip such as --csv=PELTRANO.LST would lose the list
// of monitored users, and --csv=PELTRANO.001.NEW would take the place of a
// new statistics file while a change is put in place. Any letter case.
bool IsOwnFileName(const std::string& path) {
  std::string name = core::UpperCase(path.substr(path.find_last_of("/\\") + 1));
  for (const char* own : {core::kErrorLogFile, store::kJournalFileName, core::kDataLockFile, core::kMenuLockFile})
    if (name == own) return true;
  if (store::IsJournalTarget(name)) return true;
  if (name.ends_with(store::kNewFileSuffix) &&
      store::IsJournalTarget(name.substr(0, name.size() - std::string_view(store::kNewFileSuffix).size())))
    return true;
  // The temporary files the program writes its own through.
  return name.starts_with(".PELTRANO.") && name.ends_with(".TMP");
}

// Whether two host paths are one DOS name: the same folder, and the same
// last part in any letter case (the second file written would replace the
// first, whatever its case).
bool SameDosName(platform::FileSystem& files, const std::string& first, const std::string& second) {
  std::string one = files.AbsolutePath(first), other = files.AbsolutePath(second);
  std::size_t slash = one.find_last_of('/'), otherSlash = other.find_last_of('/');
  return one.substr(0, slash + 1) == other.substr(0, otherSlash + 1) &&
         core::UpperCase(one.substr(slash + 1)) == core::UpperCase(other.substr(otherSlash + 1));
}

}  // namespace

std::optional<core::Refusal> ExportRefusal(platform::Host& host, const stats::RunSettings& settings) {
  for (const auto& [option, target] : settings.exports.WithOptions())
    if (target && IsOwnFileName(*target))
      return core::Refusal{std::string(option) + "=" + *target + " would replace one of the program's own files"};
  platform::FileSystem& files = host.files();
  std::vector<std::pair<std::string, std::string>> taken;  // what each path stands for
  const platform::DriveFolders& drives = host.drives();
  if (auto path = platform::ResolveDosName(files, {settings.pcbDatPath, {}, false, &drives}))
    taken.emplace_back("PCBOARD.DAT", *path);
  if (auto path = platform::ResolveDosName(files, {settings.callerLogPath, settings.pcbDatFolder, false, &drives}))
    taken.emplace_back("the caller log " + settings.callerLogPath, *path);
  for (const auto& [option, target] : settings.exports.WithOptions()) {
    if (!target || *target == "-") continue;
    auto path = platform::ResolveDosName(files, {*target, {}, true});
    if (!path) continue;
    // Run as root, a link on the way that root does not own could lead the
    // export into any folder that only root may write.
    if (std::string link = files.RefusedLinkOnWayTo(*path); !link.empty())
      return core::Refusal{std::string(option) + "=" + *target + " goes through the symbolic link " + link +
                           ", which root does not own: run as root, the program follows only root's own links on "
                           "the way to an export"};
    for (const auto& [what, takenPath] : taken)
      if (SameDosName(files, *path, takenPath) || files.SameFile(*path, takenPath))
        return core::Refusal{std::string(option) + "=" + *target + " would replace " + what};
    taken.emplace_back("the file of " + std::string(option) + "=" + *target, *path);
  }
  return std::nullopt;
}

}  // namespace app
