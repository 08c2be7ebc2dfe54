#include "support/power_cut_file_system.h"

#include <algorithm>
#include <cstring>

namespace testsupport {

using platform::err::kDeviceIO;
using platform::err::kFileNotFound;
using platform::err::kNone;
using platform::err::kPathFileAccess;
using platform::err::kPathNotFound;

namespace {

class StringInput : public platform::InputStream {
 public:
  explicit StringInput(std::string bytes) : bytes_(std::move(bytes)) {}
  int Read(char* buffer, std::size_t size, std::size_t& got) override {
    got = std::min(size, bytes_.size() - at_);
    std::memcpy(buffer, bytes_.data() + at_, got);
    at_ += got;
    return kNone;
  }

 private:
  std::string bytes_;
  std::size_t at_ = 0;
};

}  // namespace

// A file being written. Beside: the file at its own name, synced on
// Commit when asked. Replacing: a temporary file renamed over `target` on
// Commit (durable: its content synced first, the folder after). Append: an
// existing file, Commit does nothing. A stream given up leaves its file as
// a killed process does (only a cut gives one up here).
class PowerCutFileSystem::Output : public platform::OutputStream {
 public:
  enum class Kind { kBeside, kReplacing, kAppend };
  Output(PowerCutFileSystem& owner, int inode, Kind kind, bool synced, std::string temporary = {},
         std::string target = {})
      : owner_(owner),
        life_(owner.life_),
        inode_(inode),
        kind_(kind),
        synced_(synced),
        temporary_(std::move(temporary)),
        target_(std::move(target)) {}

  int Write(const char* data, std::size_t size) override {
    if (int error = Alive()) return error;
    owner_.files_[inode_].now.append(data, size);
    return kNone;
  }
  int Commit() override {
    if (committed_ || kind_ == Kind::kAppend) return kNone;
    if (synced_) {
      if (int error = Alive()) return error;
      File& file = owner_.files_[inode_];
      file.disk = file.now;
    }
    if (kind_ == Kind::kReplacing) {
      if (int error = Alive()) return error;
      owner_.Change(temporary_, target_, inode_);
      if (synced_) {
        if (int error = Alive()) return error;
        owner_.diskNames_ = owner_.names_;
        owner_.unsynced_.clear();
      }
    }
    committed_ = true;
    return kNone;
  }

 private:
  // One step of this stream's, in the life it was opened in.
  int Alive() { return owner_.life_ != life_ ? kDeviceIO : owner_.Step(); }

  PowerCutFileSystem& owner_;
  int life_;
  int inode_;
  Kind kind_;
  bool synced_;
  std::string temporary_;
  std::string target_;
  bool committed_ = false;
};

void PowerCutFileSystem::Plant(const std::string& name, const std::string& content) {
  int inode = nextInode_++;
  files_[inode] = {content, content};
  names_[name] = diskNames_[name] = inode;
}

void PowerCutFileSystem::PlantLink(const std::string& name) {
  Plant(name, "");
  files_[names_[name]].link = true;
}

PowerCutFileSystem::Files PowerCutFileSystem::Now() const {
  Files now;
  for (const auto& [name, inode] : names_) {
    const File& file = files_.at(inode);
    now[name] = file.link ? "-> link" : file.now;
  }
  return now;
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
      file = files_.erase(file);
      continue;
    }
    file->second.now = file->second.disk;
    ++file;
  }
  dead_ = true;
  ++life_;
}

void PowerCutFileSystem::Restart() {
  dead_ = false;
  steps_ = 0;
  plan_ = {};
}

void PowerCutFileSystem::Apply(const NameChange& change, std::map<std::string, int>& names) {
  if (!change.from.empty()) names.erase(change.from);
  if (!change.to.empty()) names[change.to] = change.inode;
}

int PowerCutFileSystem::Step() {
  if (dead_) return kDeviceIO;
  if (++steps_ == plan_.step) {
    if (plan_.fail) return kDeviceIO;
    if (plan_.kill) {
      dead_ = true;
      ++life_;
    } else {
      Cut(plan_.kept);
    }
    throw PowerCut{};
  }
  return kNone;
}

void PowerCutFileSystem::Change(const std::string& from, const std::string& to, int inode) {
  NameChange change{from, to, inode};
  Apply(change, names_);
  unsynced_.push_back(std::move(change));
}

PowerCutFileSystem::File* PowerCutFileSystem::At(const std::string& path) {
  auto at = names_.find(path);
  return at == names_.end() ? nullptr : &files_[at->second];
}

// A new, empty file at `path`; whatever stood there goes first.
int PowerCutFileSystem::Create(const std::string& path, int& inode) {
  if (IsFolder(path)) return kPathFileAccess;
  if (At(path)) {
    if (int error = Step()) return error;
    Change(path, "", 0);
  }
  if (int error = Step()) return error;
  inode = nextInode_++;
  files_[inode] = {};
  Change("", path, inode);
  return kNone;
}

int PowerCutFileSystem::OpenInput(const std::string& path, std::unique_ptr<platform::InputStream>& stream) {
  if (IsFolder(path)) return kPathFileAccess;
  File* file = At(path);
  if (!file) return kFileNotFound;
  if (file->link) return kPathFileAccess;
  stream = std::make_unique<StringInput>(file->now);
  return kNone;
}

int PowerCutFileSystem::WriteReplacing(const std::string& path, bool durable,
                                       std::unique_ptr<platform::OutputStream>& stream) {
  if (IsFolder(path)) return kPathFileAccess;
  std::string temporary = "." + path + ".1-" + std::to_string(temporaries_++) + ".tmp";
  int inode = 0;
  if (int error = Create(temporary, inode)) return error;
  stream = std::make_unique<Output>(*this, inode, Output::Kind::kReplacing, durable, temporary, path);
  return kNone;
}

int PowerCutFileSystem::WriteNew(const std::string& path, std::unique_ptr<platform::OutputStream>& stream) {
  return WriteReplacing(path, false, stream);
}

// Owners and permission bits are not modelled: `modeOf` changes nothing.
int PowerCutFileSystem::WriteNewDurable(const std::string& path, const std::string& modeOf,
                                        std::unique_ptr<platform::OutputStream>& stream) {
  (void)modeOf;
  return WriteReplacing(path, true, stream);
}

int PowerCutFileSystem::WriteBeside(const std::string& path, const std::string& modeOf, bool synced,
                                    std::unique_ptr<platform::OutputStream>& stream) {
  (void)modeOf;
  int inode = 0;
  if (int error = Create(path, inode)) return error;
  stream = std::make_unique<Output>(*this, inode, Output::Kind::kBeside, synced);
  return kNone;
}

int PowerCutFileSystem::OpenAppend(const std::string& path, std::unique_ptr<platform::OutputStream>& stream) {
  if (IsFolder(path)) return kPathFileAccess;
  File* file = At(path);
  if (file && file->link) return kPathFileAccess;
  int inode = file ? names_[path] : 0;
  if (!file)
    if (int error = Create(path, inode)) return error;
  stream = std::make_unique<Output>(*this, inode, Output::Kind::kAppend, false);
  return kNone;
}

int PowerCutFileSystem::Remove(const std::string& path) {
  if (int error = Step()) return error;
  if (IsFolder(path)) return kPathFileAccess;
  if (!At(path)) return kFileNotFound;
  Change(path, "", 0);
  return kNone;
}

int PowerCutFileSystem::Rename(const std::string& from, const std::string& to) {
  if (int error = Step()) return error;
  if (IsFolder(from) || IsFolder(to)) return kPathFileAccess;
  if (!At(from)) return kFileNotFound;
  if (from != to) Change(from, to, names_[from]);
  return kNone;
}

bool PowerCutFileSystem::Exists(const std::string& path) {
  File* file = At(path);
  return IsFolder(path) || (file && !file->link);
}

std::vector<std::string> PowerCutFileSystem::ListNames(const std::string& directory) {
  std::vector<std::string> names;
  ReadFolder(directory, names);
  return names;
}

int PowerCutFileSystem::ReadFolder(const std::string& directory, std::vector<std::string>& names) {
  names.clear();
  if (!IsFolder(directory)) return kPathNotFound;
  for (const auto& [name, inode] : names_) names.push_back(name);
  return kNone;
}

int PowerCutFileSystem::Inspect(const std::string& path, platform::FileKind& kind) {
  File* file = At(path);
  kind = IsFolder(path) ? platform::FileKind::kDirectory
         : !file        ? platform::FileKind::kMissing
         : file->link   ? platform::FileKind::kSymbolicLink
                        : platform::FileKind::kRegular;
  return kNone;
}

int PowerCutFileSystem::RemoveTemporaries(const std::string& directory) {
  if (!IsFolder(directory)) return 0;
  int removed = 0;
  for (const std::string& name : ListNames(directory))
    if (name.starts_with(".PELTRANO.") && name.ends_with(".tmp") && Remove(name) == kNone) ++removed;
  return removed;
}

int PowerCutFileSystem::SyncFile(const std::string& path) {
  if (int error = Step()) return error;
  if (IsFolder(path)) return kPathFileAccess;
  File* file = At(path);
  if (!file) return kFileNotFound;
  if (file->link) return kPathFileAccess;
  file->disk = file->now;
  return kNone;
}

int PowerCutFileSystem::SyncFolder(const std::string& folder) {
  if (int error = Step()) return error;
  if (!IsFolder(folder)) return kPathNotFound;
  diskNames_ = names_;
  unsynced_.clear();
  return kNone;
}

store::JournalFailure RecoverAsAtStart(platform::FileSystem& files, store::Recovery& recovery) {
  store::JournalFailure failure = store::RecoverJournal(files, recovery);
  if (!failure) files.RemoveTemporaries("");
  return failure;
}

}  // namespace testsupport
