#include "support/power_cut_file_system.h"

#include <algorithm>

namespace testsupport {

using platform::err::kDeviceIO;
using platform::err::kNone;

void PowerCutFileSystem::Planted(const std::string& name, int inode) {
  disk_[inode] = files_[inode].content;
  diskNames_[name] = inode;
}

void PowerCutFileSystem::FolderSynced() {
  diskNames_ = names_;
  unsynced_.clear();
}

void PowerCutFileSystem::Cut(std::uint64_t kept) {
  unsyncedAtCut_ = static_cast<int>(unsynced_.size());
  for (std::size_t i = 0; i < unsynced_.size() && i < 64; ++i)
    if ((kept >> i) & 1) Apply(unsynced_[i], diskNames_);
  unsynced_.clear();
  names_ = diskNames_;
  for (auto file = files_.begin(); file != files_.end();) {
    bool named =
        std::any_of(names_.begin(), names_.end(), [&](const auto& name) { return name.second == file->first; });
    if (!named) {
      disk_.erase(file->first);
      file = files_.erase(file);
      continue;
    }
    file->second.content = disk_[file->first];
    ++file;
  }
  dead_ = true;
  EndLife();
}

void PowerCutFileSystem::Restart() {
  dead_ = false;
  steps_ = 0;
  plan_ = {};
}

int PowerCutFileSystem::BeforeStep(Step /*step*/, const std::string& /*name*/) {
  if (dead_) return kDeviceIO;
  if (++steps_ == plan_.step) {
    if (plan_.fail) return kDeviceIO;
    if (plan_.kill) {
      dead_ = true;
      EndLife();
    } else {
      Cut(plan_.kept);
    }
    throw PowerCut{};
  }
  return kNone;
}

core::Status RecoverAsAtStart(platform::FileSystem& files, store::Recovery& recovery) {
  core::Status recovered = store::RecoverJournal(files, recovery);
  if (recovered.ok()) files.RemoveTemporaries("");
  return recovered;
}

}  // namespace testsupport
