#include "support/memory_file_system.h"

#include <algorithm>
#include <cstring>

namespace testsupport {

using platform::err::kDeviceIO;
using platform::err::kFileNotFound;
using platform::err::kNone;
using platform::err::kPathFileAccess;
using platform::err::kPathNotFound;

namespace {

// A file's content (or a range of it) as it was at the open, handed out
// as its read faults say.
class StringInput : public platform::InputStream {
 public:
  StringInput(std::string bytes, MemoryFileSystem::ReadFaults faults, std::size_t from = 0,
              std::size_t end = std::string::npos)
      : bytes_(std::move(bytes)),
        faults_(faults),
        at_(std::min(from, bytes_.size())),
        end_(std::min(end, bytes_.size())) {}
  int Read(char* buffer, std::size_t size, std::size_t& got) override {
    got = 0;
    if (faults_.failAt && at_ >= *faults_.failAt) return kDeviceIO;
    got = std::min(size, at_ < end_ ? end_ - at_ : 0);
    if (faults_.piece > 0) got = std::min(got, faults_.piece);
    std::memcpy(buffer, bytes_.data() + at_, got);
    at_ += got;
    return kNone;
  }

 private:
  std::string bytes_;
  MemoryFileSystem::ReadFaults faults_;
  std::size_t at_;
  std::size_t end_;
};

// A file as it was read whole at its open, read by ranges from then on.
class WholeFile : public platform::OpenFile {
 public:
  explicit WholeFile(std::string bytes) : bytes_(std::move(bytes)) {}
  int ReadAt(std::uint64_t offset, std::size_t size, std::string& bytes) override {
    bytes = offset < bytes_.size() ? bytes_.substr(static_cast<std::size_t>(offset), size) : std::string();
    return kNone;
  }
  int Size(std::uint64_t& size) override {
    size = bytes_.size();
    return kNone;
  }
  int OpenRange(std::uint64_t offset, std::uint64_t end, std::unique_ptr<platform::InputStream>& stream) override {
    auto bound = [&](std::uint64_t at) { return static_cast<std::size_t>(std::min<std::uint64_t>(at, bytes_.size())); };
    stream = std::make_unique<StringInput>(bytes_, MemoryFileSystem::ReadFaults{}, bound(offset), bound(end));
    return kNone;
  }
  platform::FileIdentity Identity() const override { return {}; }

 private:
  std::string bytes_;
};

}  // namespace

// A file being written. Beside: the file at its own name. Replacing: a
// temporary file renamed over `target` on Commit (durable: its content
// synced first, the folder after). Append: an existing file, Commit does
// nothing. A stream given up leaves its file as a killed process does.
class MemoryFileSystem::Output : public platform::OutputStream {
 public:
  enum class Kind { kBeside, kReplacing, kAppend };
  Output(MemoryFileSystem& owner, int inode, Kind kind, std::string name, bool durable = false, std::string target = {})
      : owner_(owner),
        life_(owner.life_),
        inode_(inode),
        kind_(kind),
        name_(std::move(name)),
        durable_(durable),
        target_(std::move(target)) {}

  int Write(const char* data, std::size_t size) override {
    if (int error = Alive(Step::kWrite)) return error;
    owner_.files_[inode_].content.append(data, size);
    return kNone;
  }
  int Commit() override {
    if (committed_ || kind_ != Kind::kReplacing) return kNone;
    if (durable_) {
      if (int error = Alive(Step::kSyncContent)) return error;
      owner_.FileSynced(inode_);
    }
    if (int error = Alive(Step::kRename)) return error;
    owner_.Change(name_, target_, inode_);
    if (durable_) {
      if (int error = Alive(Step::kSyncFolder)) return error;
      owner_.FolderSynced();
    }
    committed_ = true;
    return kNone;
  }

 private:
  // One step of this stream's, in the life it was opened in.
  int Alive(Step step) { return owner_.life_ != life_ ? kDeviceIO : owner_.BeforeStep(step, name_); }

  MemoryFileSystem& owner_;
  int life_;
  int inode_;
  Kind kind_;
  std::string name_;
  bool durable_;
  std::string target_;
  bool committed_ = false;
};

void MemoryFileSystem::Plant(const std::string& name, const std::string& content) { Plant(name, content, {}); }

void MemoryFileSystem::Plant(const std::string& name, const std::string& content, ReadFaults faults) {
  int inode = nextInode_++;
  files_[inode] = {content, false, faults};
  names_[name] = inode;
  Planted(name, inode);
}

void MemoryFileSystem::PlantLink(const std::string& name) {
  int inode = nextInode_++;
  files_[inode] = {"", true, {}};
  names_[name] = inode;
  Planted(name, inode);
}

MemoryFileSystem::Files MemoryFileSystem::Now() const {
  Files now;
  for (const auto& [name, inode] : names_) {
    const File& file = files_.at(inode);
    now[name] = file.link ? "-> link" : file.content;
  }
  return now;
}

std::optional<std::string> MemoryFileSystem::ContentOf(const std::string& name) const {
  auto at = names_.find(name);
  if (at == names_.end() || files_.at(at->second).link) return std::nullopt;
  return files_.at(at->second).content;
}

int MemoryFileSystem::BeforeStep(Step /*step*/, const std::string& /*name*/) { return kNone; }
void MemoryFileSystem::FileSynced(int /*inode*/) {}
void MemoryFileSystem::FolderSynced() {}
void MemoryFileSystem::Planted(const std::string& /*name*/, int /*inode*/) {}
void MemoryFileSystem::NameChanged(const NameChange& /*change*/) {}

void MemoryFileSystem::Apply(const NameChange& change, std::map<std::string, int>& names) {
  if (!change.from.empty()) names.erase(change.from);
  if (!change.to.empty()) names[change.to] = change.inode;
}

void MemoryFileSystem::Change(const std::string& from, const std::string& to, int inode) {
  NameChange change{from, to, inode};
  Apply(change, names_);
  NameChanged(change);
}

MemoryFileSystem::File* MemoryFileSystem::At(const std::string& path) {
  auto at = names_.find(path);
  return at == names_.end() ? nullptr : &files_[at->second];
}

// A new, empty file at `path`; whatever stood there goes first.
int MemoryFileSystem::Create(const std::string& path, int& inode) {
  if (IsFolder(path)) return kPathFileAccess;
  if (At(path)) {
    if (int error = BeforeStep(Step::kRemove, path)) return error;
    Change(path, "", 0);
  }
  if (int error = BeforeStep(Step::kCreate, path)) return error;
  inode = nextInode_++;
  files_[inode] = {};
  Change("", path, inode);
  return kNone;
}

int MemoryFileSystem::OpenInput(const std::string& path, std::unique_ptr<platform::InputStream>& stream) {
  if (IsFolder(path)) return kPathFileAccess;
  File* file = At(path);
  if (!file) return kFileNotFound;
  if (file->link) return kPathFileAccess;
  stream = std::make_unique<StringInput>(file->content, file->faults);
  return kNone;
}

int MemoryFileSystem::OpenRegularInput(const std::string& path, std::unique_ptr<platform::InputStream>& stream) {
  return OpenInput(path, stream);
}

int MemoryFileSystem::OpenToRead(const std::string& path, std::shared_ptr<platform::OpenFile>& file,
                                 platform::SpecialFile& special) {
  special = platform::SpecialFile::kNone;
  if (IsFolder(path)) return kPathFileAccess;
  File* found = At(path);
  if (!found) return kFileNotFound;
  if (found->link) return kPathFileAccess;
  // Read whole at the open: a read fault of the file is the open's.
  if (found->faults.failAt && *found->faults.failAt <= found->content.size()) return kDeviceIO;
  file = std::make_shared<WholeFile>(found->content);
  return kNone;
}

int MemoryFileSystem::WriteNew(const std::string& path, platform::Durability durability,
                               std::unique_ptr<platform::OutputStream>& stream) {
  if (IsFolder(path)) return kPathFileAccess;
  std::string temporary = "." + path + ".1-" + std::to_string(temporaries_++) + ".tmp";
  int inode = 0;
  if (int error = Create(temporary, inode)) return error;
  stream = std::make_unique<Output>(*this, inode, Output::Kind::kReplacing, temporary,
                                    durability == platform::Durability::kOnDisk, path);
  return kNone;
}

int MemoryFileSystem::WriteBeside(const std::string& path, const std::string& /*modeOf*/,
                                  std::unique_ptr<platform::OutputStream>& stream) {
  int inode = 0;
  if (int error = Create(path, inode)) return error;
  stream = std::make_unique<Output>(*this, inode, Output::Kind::kBeside, path);
  return kNone;
}

int MemoryFileSystem::OpenAppend(const std::string& path, std::unique_ptr<platform::OutputStream>& stream) {
  if (IsFolder(path)) return kPathFileAccess;
  File* file = At(path);
  if (file && file->link) return kPathFileAccess;
  int inode = file ? names_[path] : 0;
  if (!file)
    if (int error = Create(path, inode)) return error;
  stream = std::make_unique<Output>(*this, inode, Output::Kind::kAppend, path);
  return kNone;
}

int MemoryFileSystem::Remove(const std::string& path) {
  if (int error = BeforeStep(Step::kRemove, path)) return error;
  if (IsFolder(path)) return kPathFileAccess;
  if (!At(path)) return kFileNotFound;
  Change(path, "", 0);
  return kNone;
}

int MemoryFileSystem::Rename(const std::string& from, const std::string& to) {
  if (int error = BeforeStep(Step::kRename, from)) return error;
  if (IsFolder(from) || IsFolder(to)) return kPathFileAccess;
  if (!At(from)) return kFileNotFound;
  if (from != to) Change(from, to, names_[from]);
  return kNone;
}

int MemoryFileSystem::SyncFiles(const std::vector<std::string>& paths, std::size_t& failed) {
  for (failed = 0; failed < paths.size(); ++failed) {
    const std::string& path = paths[failed];
    if (int error = BeforeStep(Step::kSyncFile, path)) return error;
    if (IsFolder(path)) return kPathFileAccess;
    File* file = At(path);
    if (!file) return kFileNotFound;
    if (file->link) return kPathFileAccess;
    FileSynced(names_[path]);
  }
  return kNone;
}

int MemoryFileSystem::SyncFolder(const std::string& folder) {
  if (int error = BeforeStep(Step::kSyncFolder, folder)) return error;
  if (!IsFolder(folder)) return kPathNotFound;
  FolderSynced();
  return kNone;
}

int MemoryFileSystem::RemoveTemporaries(const std::string& directory) {
  std::vector<std::string> names;
  if (ReadFolder(directory, names) != kNone) return 0;
  int removed = 0;
  for (const std::string& name : names)
    if (name.starts_with(".PELTRANO.") && name.ends_with(".tmp") && Remove(name) == kNone) ++removed;
  return removed;
}

int MemoryFileSystem::RemoveAbandonedTemporariesOf(const std::string& /*path*/) { return 0; }

int MemoryFileSystem::Inspect(const std::string& path, platform::FileKind& kind) {
  File* file = At(path);
  kind = IsFolder(path) ? platform::FileKind::kDirectory
         : !file        ? platform::FileKind::kMissing
         : file->link   ? platform::FileKind::kSymbolicLink
                        : platform::FileKind::kRegular;
  return kNone;
}

platform::OwnFileFault MemoryFileSystem::OwnFileFaultAt(const std::string& path) {
  File* file = At(path);
  return file && file->link ? platform::OwnFileFault::kSymbolicLink : platform::OwnFileFault::kNone;
}

std::string MemoryFileSystem::RefusedLinkOnWayTo(const std::string& /*path*/) { return {}; }

int MemoryFileSystem::ReadFolder(const std::string& directory, std::vector<std::string>& names) {
  names.clear();
  if (!IsFolder(directory)) return kPathNotFound;
  for (const auto& [name, inode] : names_) names.push_back(name);
  return kNone;
}

int MemoryFileSystem::ChangeDirectory(const std::string& path) { return IsFolder(path) ? kNone : kPathNotFound; }

}  // namespace testsupport
