#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

#include "platform/ascii_case.h"
#include "platform/file_owner_and_mode.h"
#include "platform/file_system.h"
#include "platform/path_folder.h"
#include "platform/read_time_limit.h"
#include "platform/signals.h"
#include "platform/trusted_folder.h"

namespace platform {

int ErrorNumberOf(int error) {
  switch (error) {
    case 0: return err::kNone;
    case ENOENT: return err::kFileNotFound;
    case ENOTDIR: return err::kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY: return err::kPermissionDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return err::kDiskFull;
    case EMFILE:
    case ENFILE: return err::kTooManyFiles;
    case ENOMEM: return err::kOutOfMemory;
    case EIO: return err::kDeviceIO;
    default: return err::kPathFileAccess;
  }
}

namespace {

// open(2) of a regular file only: O_NONBLOCK keeps a FIFO at the name from
// holding the open (it changes nothing for a file), and anything that is
// not a regular file is closed again (EINVAL). The descriptor, or -1 with
// errno.
int OpenRegular(const std::string& path, int flags, int mode = 0) {
  int fd = open(path.c_str(), flags | O_NONBLOCK, mode);
  if (fd < 0) return -1;
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    errno = EINVAL;
    return -1;
  }
  return fd;
}

}  // namespace

int OpenRegularNoFollow(const std::string& path, int flags, int mode) {
  return OpenRegular(path, flags | O_NOFOLLOW, mode);
}

int OpenOrCreateRegularNoFollow(const std::string& path, int flags, int mode, bool& created) {
  created = false;
  // An existing file is opened as it is; a missing one is made with
  // O_EXCL, so that the file given away is surely the one made here. A
  // file made or removed by another process between the two tries one more
  // round.
  for (int attempt = 0; attempt < 100; ++attempt) {
    int fd = OpenRegularNoFollow(path, flags & ~O_CREAT);
    if (fd >= 0 || errno != ENOENT) return fd;
    fd = OpenRegularNoFollow(path, flags | O_CREAT | O_EXCL, mode);
    if (fd >= 0) {
      created = true;
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

namespace {

// The fault of a regular file `info` at `path` as one of the program's
// own (see OwnFileFault). Root trusts its own files and those of the
// folder's owner, whom a run as root works for: the files it makes there
// are given to that owner.
OwnFileFault FaultOfRegularFile(const struct stat& info, const std::string& path) {
  if (info.st_nlink != 1) return OwnFileFault::kHardLink;
  // Asked each time: a test's child process may give up root after start.
  if (geteuid() != 0 || info.st_uid == 0) return OwnFileFault::kNone;
  const std::string folder = FolderPrefixOf(path);
  struct stat owner {};
  if (stat(folder.empty() ? "." : folder.c_str(), &owner) != 0 || owner.st_uid != info.st_uid)
    return OwnFileFault::kForeignOwner;
  return OwnFileFault::kNone;
}

// `fd`, opened at `path`, when it is one of the program's own files as
// OwnFileFault has them; else closed, and -1 with errno.
int KeepIfOwnFile(int fd, const std::string& path) {
  if (fd < 0) return -1;
  struct stat info {};
  OwnFileFault fault = fstat(fd, &info) == 0 ? FaultOfRegularFile(info, path) : OwnFileFault::kHardLink;
  if (fault == OwnFileFault::kNone) return fd;
  close(fd);
  errno = fault == OwnFileFault::kHardLink ? EMLINK : EPERM;
  return -1;
}

}  // namespace

int OpenOwnFileNoFollow(const std::string& path, int flags, int mode) {
  return KeepIfOwnFile(OpenRegularNoFollow(path, flags, mode), path);
}

int OpenOrCreateOwnFileNoFollow(const std::string& path, int flags, int mode, bool& created) {
  return KeepIfOwnFile(OpenOrCreateRegularNoFollow(path, flags, mode, created), path);
}

const char* ErrorText(int errorNumber) {
  switch (errorNumber) {
    case err::kNone: return "no error";
    case err::kOverflow: return "overflow";
    case err::kOutOfMemory: return "out of memory";
    case err::kDeviceTimeout: return "device time-out";
    case err::kOutOfPaper: return "out of paper";
    case err::kFileNotFound: return "file not found";
    case err::kDeviceIO: return "device I/O error";
    case err::kDiskFull: return "disk full";
    case err::kInputPastEnd: return "input past end of file";
    case err::kTooManyFiles: return "too many files";
    case err::kPermissionDenied: return "permission denied";
    case err::kPathFileAccess: return "path/file access error";
    case err::kPathNotFound: return "path not found";
    default: return "error";
  }
}

const char* HostErrorText(int errorNumber) {
  switch (errorNumber) {
    case err::kFileNotFound:
    case err::kPathNotFound: return "No such file or directory";
    case err::kPermissionDenied: return "Permission denied";
    case err::kDiskFull: return "No space left on device";
    case err::kDeviceIO: return "Input/output error";
    case err::kTooManyFiles: return "Too many open files";
    case err::kOutOfMemory: return "Cannot allocate memory";
    case err::kInputPastEnd: return "the file ends too early";
    case err::kPathFileAccess: return "not a plain file that can be used here (a folder, a link or a device)";
    case err::kDeviceTimeout: return "no answer in time (a read of more than 10 minutes, the keyboard or lp)";
    default: return ErrorText(errorNumber);
  }
}

namespace {

class PosixInput : public InputStream {
 public:
  PosixInput(int fd, ReadTimeLimit limit) : fd_(fd), limit_(std::move(limit)) {}
  ~PosixInput() override { close(fd_); }
  int Read(char* buffer, std::size_t size, std::size_t& got) override {
    ReadWatch watch(limit_);
    for (;;) {
      ssize_t n = read(fd_, buffer, size);
      got = 0;
      // A read that took longer than the limit is given up, whatever it
      // brought: a log that answers that slowly cannot be counted.
      if (watch.Expired()) return err::kDeviceTimeout;
      if (n >= 0) {
        got = static_cast<std::size_t>(n);
        return err::kNone;
      }
      // A read that waits (a pipe, a network drive) gives way to a signal:
      // the reader sees the failure and, before it, the pending signal.
      if (errno != EINTR || PendingSignal()) {
        return errno == EINTR ? err::kDeviceIO : ErrorNumberFromErrno(errno);
      }
    }
  }

 private:
  int fd_;
  ReadTimeLimit limit_;
};

int WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return ErrorNumberFromErrno(errno);
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return err::kNone;
}

// Output is gathered in memory and written in large pieces: the program's
// own files are small, and the report is written line by line.
class BufferedOutput : public OutputStream {
 public:
  explicit BufferedOutput(int fd) : fd_(fd) {}
  ~BufferedOutput() override {
    if (fd_ >= 0) close(fd_);
  }
  int Write(const char* data, std::size_t size) override {
    if (failure_) return failure_;
    // A piece as large as the buffer (a whole file given at once: a
    // history of 40 MB) goes to the file as it is, not through a copy.
    if (size >= kFlushSize) {
      if (FlushPending()) return failure_;
      failure_ = WriteAll(fd_, data, size);
      return failure_;
    }
    pending_.append(data, size);
    if (pending_.size() >= kFlushSize) return FlushPending();
    return err::kNone;
  }
  int FlushPending() {
    if (failure_) return failure_;
    failure_ = WriteAll(fd_, pending_.data(), pending_.size());
    pending_.clear();
    return failure_;
  }
  int CloseFile() {
    int result = FlushPending();
    if (close(fd_) != 0 && result == err::kNone) result = ErrorNumberFromErrno(errno);
    fd_ = -1;
    return result;
  }

 protected:
  static constexpr std::size_t kFlushSize = 1 << 16;
  int fd_;
  int failure_ = err::kNone;
  std::string pending_;
};

class AppendOutput : public BufferedOutput {
 public:
  using BufferedOutput::BufferedOutput;
  int Commit() override { return CloseFile(); }
};

int SyncFolderOf(const std::string& path);

void KeepOwnerAndMode(int fd, const struct stat& old);

// The names are paths, or names in `folder` when it is open (a run as
// root writes there, through the folder's descriptor).
class ReplacingOutput : public BufferedOutput {
 public:
  ReplacingOutput(int fd, std::string temporary, std::string target, TrustedFolder folder = {})
      : BufferedOutput(fd), temporary_(std::move(temporary)), target_(std::move(target)), folder_(std::move(folder)) {}
  ~ReplacingOutput() override {
    if (!committed_) {
      if (fd_ >= 0) close(fd_);
      fd_ = -1;
      unlinkat(At(), temporary_.c_str(), 0);
    }
  }
  void MakeDurable() { durable_ = true; }
  int Finish() override {
    if (!finished_) {
      finishResult_ = FlushPending();
      if (durable_ && finishResult_ == err::kNone && fsync(fd_) != 0) finishResult_ = ErrorNumberFromErrno(errno);
      int closed = CloseFile();
      if (finishResult_ == err::kNone) finishResult_ = closed;
      finished_ = true;
    }
    return finishResult_;
  }
  int Commit() override {
    int result = Finish();
    if (result == err::kNone && renameat(At(), temporary_.c_str(), At(), target_.c_str()) != 0)
      result = ErrorNumberFromErrno(errno);
    if (result == err::kNone && durable_)
      result = folder_.fd() < 0           ? SyncFolderOf(target_)
               : fsync(folder_.fd()) == 0 ? err::kNone
                                          : ErrorNumberFromErrno(errno);
    if (result != err::kNone) unlinkat(At(), temporary_.c_str(), 0);
    committed_ = true;
    return result;
  }

 private:
  int At() const { return folder_.fd() < 0 ? AT_FDCWD : folder_.fd(); }
  std::string temporary_;
  std::string target_;
  TrustedFolder folder_;
  bool durable_ = false;
  bool committed_ = false;
  bool finished_ = false;
  int finishResult_ = err::kNone;
};

}  // namespace

KeptForSync::~KeptForSync() {
  for (const auto& [path, fd] : fds_) close(fd);
}

bool KeptForSync::Keep(const std::string& path, int fd) {
  Drop(path);
  if (fds_.size() >= kMost) return false;
  fds_.emplace(path, fd);
  return true;
}

int KeptForSync::Take(const std::string& path) {
  auto at = fds_.find(path);
  if (at == fds_.end()) return -1;
  int fd = at->second;
  fds_.erase(at);
  return fd;
}

void KeptForSync::Drop(const std::string& path) {
  if (int fd = Take(path); fd >= 0) close(fd);
}

namespace {

// A file created in its place (a change's "<name>.NEW"): Commit writes it
// out and leaves it open in `kept` for the change's SyncFiles, or closes
// it. One given up is removed.
class BesideOutput : public BufferedOutput {
 public:
  BesideOutput(int fd, std::string path, KeptForSync* kept) : BufferedOutput(fd), path_(std::move(path)), kept_(kept) {}
  ~BesideOutput() override {
    if (!committed_) {
      if (fd_ >= 0) close(fd_);
      fd_ = -1;
      unlink(path_.c_str());
    }
  }
  int Commit() override {
    int result = FlushPending();
    if (result == err::kNone && kept_ && kept_->Keep(path_, fd_)) {
      fd_ = -1;
      committed_ = true;
      return result;
    }
    int closed = CloseFile();
    if (result == err::kNone) result = closed;
    if (result != err::kNone) unlink(path_.c_str());
    committed_ = true;
    return result;
  }

 private:
  std::string path_;
  KeptForSync* kept_;
  bool committed_ = false;
};

// This process's user and group, asked once: they do not change during a run.
uid_t EffectiveUser() {
  static const uid_t user = geteuid();
  return user;
}
gid_t EffectiveGroup() {
  static const gid_t group = getegid();
  return group;
}

OwnerAndMode OwnerAndModeOf(const struct stat& info) { return {{info.st_uid, info.st_gid}, info.st_mode & 07777}; }

mode_t CreationMode(const struct stat& old) {
  return CreationModeOf(OwnerAndModeOf(old), {EffectiveUser(), EffectiveGroup()});
}

// The replacement takes the place of the old file as ToTakePlaceOf says.
// What the new file already has (most saves: this user's file, created
// with its mode) is not set again.
void KeepOwnerAndMode(int fd, const struct stat& old) {
  struct stat now {};
  std::optional<OwnerAndMode> created;
  if (fstat(fd, &now) == 0) created = OwnerAndModeOf(now);
  TakingPlaceSteps steps = ToTakePlaceOf(created, OwnerAndModeOf(old));
  if (steps.owner && fchown(fd, steps.owner->user, steps.owner->group) != 0 && errno == EPERM) {
    if (fchown(fd, static_cast<uid_t>(-1), steps.owner->group) != 0) {
      // Not a member of the old group: the new file keeps this user's.
    }
  }
  if (steps.mode) fchmod(fd, *steps.mode);
}

// Temporary names are ".<name>.<pid>-<attempt>.tmp". Whether `entry` is
// one, and of a file named `of` (any name when empty) in any letter case.
bool IsTemporaryName(const std::string& entry, const std::string& of = {}) {
  constexpr std::string_view kSuffix = ".tmp";
  if (entry.size() < 2 + kSuffix.size() || entry[0] != '.' || !entry.ends_with(kSuffix)) return false;
  std::string stem = entry.substr(1, entry.size() - 1 - kSuffix.size());
  auto dot = stem.rfind('.');
  if (dot == std::string::npos || dot == 0) return false;
  std::string_view numbers = std::string_view(stem).substr(dot + 1);
  auto dash = numbers.find('-');
  if (dash == std::string_view::npos || dash == 0 || dash + 1 == numbers.size()) return false;
  for (std::size_t i = 0; i < numbers.size(); ++i)
    if (i != dash && (numbers[i] < '0' || numbers[i] > '9')) return false;
  std::string target = UpperAscii(stem.substr(0, dot));
  if (!of.empty()) return target == UpperAscii(of);
  constexpr std::string_view kProgramPrefix = "PELTRANO.";
  return target.size() > kProgramPrefix.size() && target.starts_with(kProgramPrefix);
}

int SyncFolderOf(const std::string& path) {
  std::string folder = FolderPrefixOf(path);
  int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return ErrorNumberFromErrno(errno);
  int result = fsync(fd) == 0 ? err::kNone : ErrorNumberFromErrno(errno);
  close(fd);
  return result;
}

// Reading opens that may wait (a FIFO: the caller log fed by a pipe) and
// refuse only a folder.
int OpenAnythingButAFolder(const std::string& path, int& fd) {
  fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return ErrorNumberFromErrno(errno);
  struct stat info {};
  if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    close(fd);
    return err::kPathFileAccess;
  }
  return err::kNone;
}

// An account or a group by name, as ls shows it; its number when it has none.
std::string AccountName(uid_t user) {
  struct passwd entry {
  }, *found = nullptr;
  char buffer[4096];
  if (getpwuid_r(user, &entry, buffer, sizeof buffer, &found) == 0 && found) return found->pw_name;
  return std::to_string(user);
}
std::string GroupName(gid_t group) {
  struct group entry {
  }, *found = nullptr;
  char buffer[4096];
  if (getgrgid_r(group, &entry, buffer, sizeof buffer, &found) == 0 && found) return found->gr_name;
  return std::to_string(group);
}

// A folder from the root, as the lines about it name it.
std::string FolderName(const std::string& folder) {
  std::error_code failure;
  std::string name = std::filesystem::absolute(folder, failure).lexically_normal().string();
  if (failure) return folder;
  while (name.size() > 1 && name.back() == '/') name.pop_back();
  return name;
}

}  // namespace

void GiveNewFileToFolderOwner(int fd, const std::string& path, GivenAwayFiles* record) {
  if (!MayGiveFilesAway(EffectiveUser())) return;
  std::string folder = FolderOf(path);
  if (folder.empty()) folder = ".";
  struct stat info {};
  if (stat(folder.c_str(), &info) != 0) return;
  std::optional<Ownership> owner = OwnerOfNewFile(EffectiveUser(), {info.st_uid, info.st_gid});
  if (!owner) return;
  // On the descriptor: the name may already be another file's.
  std::string failure;
  if (fchown(fd, owner->user, owner->group) != 0) failure = std::strerror(errno);
  if (record) record->Record(FolderName(folder), AccountName(owner->user) + ":" + GroupName(owner->group), failure);
}

int PosixFileSystem::OpenInput(const std::string& path, std::unique_ptr<InputStream>& stream) {
  int fd = -1;
  if (int error = OpenAnythingButAFolder(path, fd)) return error;
  stream = std::make_unique<PosixInput>(fd, readLimit_);
  return err::kNone;
}

namespace {

// An own file refused for what it is gives 75, whatever errno said why.
int OwnFileError(int error) {
  return error == EMLINK || error == EPERM || error == ELOOP ? err::kPathFileAccess : ErrorNumberFromErrno(error);
}

}  // namespace

int PosixFileSystem::OpenRegularInput(const std::string& path, std::unique_ptr<InputStream>& stream) {
  int fd = OpenOwnFileNoFollow(path, O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return OwnFileError(errno);  // a link or anything but a file: 75
  stream = std::make_unique<PosixInput>(fd, readLimit_);
  return err::kNone;
}

// What a file written anew will replace: 0 with `replacing` set when a
// regular file is there (its status in `old`), or why it may not be
// replaced. A file its owner made read-only, or one this process may not
// write, is refused as DOS refused a read-only file, although the folder
// would let the rename replace it. (Root may write any file, hence the
// mode test.)
int ReplaceableFileAt(int at, const std::string& path, struct stat& old, bool& replacing) {
  replacing = false;
  if (fstatat(at, path.c_str(), &old, 0) != 0) return errno == ENOENT ? err::kNone : ErrorNumberFromErrno(errno);
  // A folder, and a device, FIFO or socket (`--json=/dev/null`): the rename
  // would put a file in the place of what stands there (as root, of
  // /dev/null itself).
  if (!S_ISREG(old.st_mode)) return err::kPathFileAccess;
  if ((old.st_mode & S_IWUSR) == 0) return err::kPermissionDenied;
  // The owner's write permission is the bit just tested; anyone else's is
  // asked of the system (groups, access lists).
  if (old.st_uid != EffectiveUser() && faccessat(at, path.c_str(), W_OK, AT_EACCESS) != 0)
    return ErrorNumberFromErrno(errno);
  replacing = true;
  return err::kNone;
}

int ReplaceableFile(const std::string& path, struct stat& old, bool& replacing) {
  return ReplaceableFileAt(AT_FDCWD, path, old, replacing);
}

// A run as root writes a file anew only in a folder reached without a
// symbolic link that root does not own (TrustedFolder), and through that
// folder's descriptor: whoever may write a folder on the way cannot turn
// the write to a folder of theirs, or to one that only root may write.
bool WritesThroughTrustedFolders() { return geteuid() == 0; }

int PosixFileSystem::WriteNew(const std::string& path, Durability durability, std::unique_ptr<OutputStream>& stream) {
  TrustedFolder trusted;
  if (WritesThroughTrustedFolders())
    if (int error = trusted.Open(path)) return error;
  // In the trusted folder, by name; otherwise by the path.
  const int at = trusted.fd() < 0 ? AT_FDCWD : trusted.fd();
  const std::string folder = trusted.fd() < 0 ? FolderPrefixOf(path) : "";
  const std::string name = trusted.fd() < 0 ? path.substr(folder.size()) : trusted.name();
  const std::string target = trusted.fd() < 0 ? path : name;
  struct stat old {};
  bool keepMode = false;
  if (int error = ReplaceableFileAt(at, target, old, keepMode)) return error;
  static const std::string process = std::to_string(getpid());
  std::string base = folder + "." + name + ".";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string temporary = base + process + "-" + std::to_string(attempt) + ".tmp";
    // The replacement is created with the old file's mode where that shows
    // nobody more than the old file did (see CreationMode).
    int fd = openat(at, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                    keepMode ? CreationMode(old) : kNewFileMode);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return ErrorNumberFromErrno(errno);
    // Held while the file is written: a later run that finds it unlocked
    // knows its writer is gone (RemoveAbandonedTemporariesOf). One that a
    // cleaner locked first in the moment since the open is left to it.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      close(fd);
      continue;
    }
    if (keepMode)
      KeepOwnerAndMode(fd, old);
    else
      GiveNewFileToFolderOwner(fd, trusted.fd() < 0 ? temporary : trusted.folderPath() + "/" + temporary, &givenAway_);
    auto replacing = std::make_unique<ReplacingOutput>(fd, temporary, target, std::move(trusted));
    if (durability == Durability::kOnDisk) replacing->MakeDurable();
    stream = std::move(replacing);
    return err::kNone;
  }
  return err::kPathFileAccess;
}

int PosixFileSystem::WriteBeside(const std::string& path, const std::string& modeOf,
                                 std::unique_ptr<OutputStream>& stream) {
  struct stat old {};
  bool keepMode = false;
  if (!modeOf.empty())
    if (int error = ReplaceableFile(modeOf, old, keepMode)) return error;
  // O_EXCL makes sure that the file written is the one created here.
  // Whatever already stands at the name is a leftover of this change's own
  // (a link included, which is removed, not followed).
  const int flags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW;
  const mode_t mode = keepMode ? CreationMode(old) : kNewFileMode;
  int fd = open(path.c_str(), flags, mode);
  if (fd < 0 && errno == EEXIST) {
    if (unlink(path.c_str()) != 0 && errno != ENOENT) return ErrorNumberFromErrno(errno);
    fd = open(path.c_str(), flags, mode);
  }
  if (fd < 0) return ErrorNumberFromErrno(errno);
  if (keepMode)
    KeepOwnerAndMode(fd, old);
  else
    GiveNewFileToFolderOwner(fd, path, &givenAway_);
  kept_->Drop(path);  // a file written at the name before, now gone
  stream = std::make_unique<BesideOutput>(fd, path, kept_.get());
  return err::kNone;
}

namespace {

SpecialFile SpecialFileOf(const struct stat& info) {
  if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return SpecialFile::kDevice;
  if (S_ISFIFO(info.st_mode)) return SpecialFile::kFifo;
  if (S_ISSOCK(info.st_mode)) return SpecialFile::kSocket;
  return SpecialFile::kNone;
}

// A descriptor shared by an open file and the ranges read from it: closed
// when the last of them goes.
struct SharedDescriptor {
  explicit SharedDescriptor(int descriptor) : fd(descriptor) {}
  ~SharedDescriptor() { close(fd); }
  SharedDescriptor(const SharedDescriptor&) = delete;
  SharedDescriptor& operator=(const SharedDescriptor&) = delete;
  int fd;
};

// A range of an open file, read with pread: the ranges of one file do not
// move each other's position.
class SharedRangeInput : public InputStream {
 public:
  SharedRangeInput(std::shared_ptr<const SharedDescriptor> file, std::uint64_t offset, std::uint64_t end,
                   ReadTimeLimit limit)
      : file_(std::move(file)), at_(offset), end_(end), limit_(std::move(limit)) {}
  int Read(char* buffer, std::size_t size, std::size_t& got) override {
    got = 0;
    if (at_ >= end_) return err::kNone;
    if (end_ - at_ < size) size = static_cast<std::size_t>(end_ - at_);
    ReadWatch watch(limit_);
    for (;;) {
      ssize_t n = pread(file_->fd, buffer, size, static_cast<off_t>(at_));
      // A read that took longer than the limit is given up, whatever it
      // brought: a log that answers that slowly cannot be counted.
      if (watch.Expired()) return err::kDeviceTimeout;
      if (n >= 0) {
        got = static_cast<std::size_t>(n);
        at_ += got;
        return err::kNone;
      }
      if (errno != EINTR || PendingSignal()) return errno == EINTR ? err::kDeviceIO : ErrorNumberFromErrno(errno);
    }
  }

 private:
  std::shared_ptr<const SharedDescriptor> file_;
  std::uint64_t at_;
  std::uint64_t end_;
  ReadTimeLimit limit_;
};

class PosixOpenFile : public OpenFile {
 public:
  PosixOpenFile(int fd, FileIdentity identity, ReadTimeLimit limit)
      : file_(std::make_shared<const SharedDescriptor>(fd)), identity_(identity), limit_(std::move(limit)) {}
  int ReadAt(std::uint64_t offset, std::size_t size, std::string& bytes) override {
    SharedRangeInput range(file_, offset, offset + size, limit_);
    // Read into the string's own room: a caller reading a file piece by
    // piece through one string has it filled with zeros only once.
    bytes.resize(size);
    std::size_t filled = 0;
    while (filled < size) {
      std::size_t got = 0;
      if (int error = range.Read(bytes.data() + filled, size - filled, got)) {
        bytes.clear();
        return error;
      }
      if (got == 0) break;
      filled += got;
    }
    bytes.resize(filled);
    return err::kNone;
  }
  int Size(std::uint64_t& size) override {
    struct stat info {};
    if (fstat(file_->fd, &info) != 0) return ErrorNumberFromErrno(errno);
    // The size fstat gives is where the file ends for most files, but not
    // for all: a file under /proc says 0 and has content. What can be read
    // past it counts too (for an ordinary file, one read that finds nothing).
    std::uint64_t end = static_cast<std::uint64_t>(info.st_size);
    std::string piece(1 << 16, '\0');
    for (;;) {
      ssize_t n = pread(file_->fd, piece.data(), piece.size(), static_cast<off_t>(end));
      if (n < 0 && errno == EINTR && !PendingSignal()) continue;
      if (n < 0) return errno == EINTR ? err::kDeviceIO : ErrorNumberFromErrno(errno);
      if (n == 0) break;
      end += static_cast<std::uint64_t>(n);
    }
    size = end;
    return err::kNone;
  }
  int OpenRange(std::uint64_t offset, std::uint64_t end, std::unique_ptr<InputStream>& stream) override {
    stream = std::make_unique<SharedRangeInput>(file_, offset, end > offset ? end : offset, limit_);
    return err::kNone;
  }
  FileIdentity Identity() const override { return identity_; }

 private:
  std::shared_ptr<const SharedDescriptor> file_;
  FileIdentity identity_;
  ReadTimeLimit limit_;
};

}  // namespace

int PosixFileSystem::OpenToRead(const std::string& path, std::shared_ptr<OpenFile>& file, SpecialFile& special) {
  special = SpecialFile::kNone;
  // O_NONBLOCK: a FIFO at the name does not hold the open up (a socket
  // cannot be opened at all); what was opened is then told by its own
  // descriptor, so nothing can take the name's place between the look and
  // the reading.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    int error = errno;
    // Nothing was opened, so nothing is read: the name tells what it was.
    struct stat info {};
    if (stat(path.c_str(), &info) == 0 && (special = SpecialFileOf(info)) != SpecialFile::kNone)
      return err::kPathFileAccess;
    return ErrorNumberFromErrno(error);
  }
  struct stat info {};
  if (fstat(fd, &info) != 0) {
    int error = errno;
    close(fd);
    return ErrorNumberFromErrno(error);
  }
  special = SpecialFileOf(info);
  if (special != SpecialFile::kNone || S_ISDIR(info.st_mode)) {
    close(fd);
    return err::kPathFileAccess;
  }
  // Reads of a file wait for the disk as before.
  if (int flags = fcntl(fd, F_GETFL); flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  file = std::make_shared<PosixOpenFile>(
      fd, FileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)}, readLimit_);
  return err::kNone;
}

std::string PosixFileSystem::AbsolutePath(const std::string& path) {
  std::error_code failure;
  auto absolute = std::filesystem::absolute(path, failure);
  if (failure) return path;
  return absolute.lexically_normal().string();
}

bool PosixFileSystem::SameFile(const std::string& first, const std::string& second) {
  struct stat one {
  }, other{};
  if (stat(first.c_str(), &one) != 0 || stat(second.c_str(), &other) != 0) return false;
  return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

namespace {

// Sends a file's written content on its way to the disk without waiting
// for it. Started for every file of a change before the first fsync, the
// writes are all under way at once, and the file system commits the space
// it gave them in one go instead of once for each round of fsyncs (on ext4
// a change of 150 small files then waits for its syncs about half as long).
// Only a start: the fsync after it is what puts the file on the disk, and
// nothing is skipped for it. False, with errno, when the writing failed;
// a file system that cannot start it alone (EINVAL, ENOSYS) leaves all to
// the fsync.
bool StartWriteBack(int fd) {
  if (sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE) == 0) return true;
  return errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP || errno == ESPIPE;
}

}  // namespace

int PosixFileSystem::SyncFiles(const std::vector<std::string>& paths, std::size_t& failed) {
  // Each file's sync waits for the disk. One after another, a change of a
  // few hundred small files waits a few hundred times; from a few threads
  // at once the file system writes them out together and the waits
  // overlap. Every file is opened (or taken with the descriptor it was
  // written by) and its writing started first, in order, from this thread,
  // so that a file that cannot be is told before any thread starts.
  std::vector<int> fds(paths.size(), -1);
  std::vector<int> errors(paths.size(), err::kNone);
  auto closeAll = [&] {
    for (int fd : fds)
      if (fd >= 0) close(fd);
  };
  for (std::size_t index = 0; index < paths.size(); ++index) {
    fds[index] = kept_->Take(paths[index]);
    if (fds[index] < 0) fds[index] = OpenRegularNoFollow(paths[index], O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fds[index] < 0 || !StartWriteBack(fds[index])) {
      failed = index;
      int error = ErrorNumberFromErrno(errno);
      closeAll();
      return error;
    }
  }
  // Thread k syncs files k, k + threads, k + 2 threads and so on (this one
  // is thread 0): which thread syncs which file, and how many, is the same
  // on every run of the same change, for tools that count a thread's
  // calls (strace's fault injection, which the tests kill at).
  constexpr std::size_t kMostThreads = 8;
  const std::size_t threadCount = std::max<std::size_t>(1, std::min(kMostThreads, paths.size()));
  auto syncShare = [&](std::size_t first) {
    for (std::size_t index = first; index < fds.size(); index += threadCount)
      if (fsync(fds[index]) != 0) errors[index] = ErrorNumberFromErrno(errno);
  };
  std::vector<std::thread> threads;
  std::size_t started = 1;
  for (; started < threadCount; ++started) {
    try {
      threads.emplace_back(syncShare, started);
    } catch (const std::system_error&) {
      break;  // no thread to be had: this one syncs the shares left
    }
  }
  syncShare(0);
  for (std::size_t share = started; share < threadCount; ++share) syncShare(share);
  for (std::thread& thread : threads) thread.join();
  closeAll();
  for (failed = 0; failed < paths.size(); ++failed)
    if (errors[failed] != err::kNone) return errors[failed];
  return err::kNone;
}

int PosixFileSystem::SyncFolder(const std::string& folder) {
  return SyncFolderOf(folder.empty() || folder.back() == '/' ? folder : folder + "/");
}

int PosixFileSystem::OpenAppend(const std::string& path, std::unique_ptr<OutputStream>& stream) {
  bool created = false;
  int fd = OpenOrCreateOwnFileNoFollow(path, O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY, kNewFileMode, created);
  if (fd < 0) return OwnFileError(errno);  // a link or anything but a file: 75
  if (created) GiveNewFileToFolderOwner(fd, path, &givenAway_);
  stream = std::make_unique<AppendOutput>(fd);
  return err::kNone;
}

int PosixFileSystem::Remove(const std::string& path) {
  if (IsDirectory(path)) return err::kPathFileAccess;
  kept_->Drop(path);
  return unlink(path.c_str()) == 0 ? err::kNone : ErrorNumberFromErrno(errno);
}

int PosixFileSystem::Rename(const std::string& from, const std::string& to) {
  return rename(from.c_str(), to.c_str()) == 0 ? err::kNone : ErrorNumberFromErrno(errno);
}

bool PosixFileSystem::IsDirectory(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

int PosixFileSystem::ReadFolder(const std::string& directory, std::vector<std::string>& names) {
  names.clear();
  DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
  if (!dir) return ErrorNumberFromErrno(errno);
  errno = 0;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
    errno = 0;
  }
  int error = errno;
  closedir(dir);
  return ErrorNumberFromErrno(error);
}

int PosixFileSystem::Inspect(const std::string& path, FileKind& kind) {
  struct stat info {};
  kind = FileKind::kMissing;
  if (lstat(path.c_str(), &info) != 0) return errno == ENOENT ? err::kNone : ErrorNumberFromErrno(errno);
  if (S_ISREG(info.st_mode))
    kind = FileKind::kRegular;
  else if (S_ISDIR(info.st_mode))
    kind = FileKind::kDirectory;
  else if (S_ISLNK(info.st_mode))
    kind = FileKind::kSymbolicLink;
  else
    kind = FileKind::kOther;
  return err::kNone;
}

std::string PosixFileSystem::RefusedLinkOnWayTo(const std::string& path) {
  if (!WritesThroughTrustedFolders()) return {};
  TrustedFolder trusted;
  trusted.Open(path);
  return trusted.untrustedLink();
}

OwnFileFault PosixFileSystem::OwnFileFaultAt(const std::string& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0) return OwnFileFault::kNone;
  if (S_ISLNK(info.st_mode)) return OwnFileFault::kSymbolicLink;
  return S_ISREG(info.st_mode) ? FaultOfRegularFile(info, path) : OwnFileFault::kNone;
}

int PosixFileSystem::RemoveTemporaries(const std::string& directory) {
  std::vector<std::string> names;
  if (ReadFolder(directory, names) != err::kNone) return 0;
  std::string folder = directory.empty() ? "" : directory + "/";
  int removed = 0;
  for (const std::string& name : names) {
    FileKind kind;
    if (!IsTemporaryName(name) || Inspect(folder + name, kind) != err::kNone || kind == FileKind::kDirectory) continue;
    if (unlink((folder + name).c_str()) == 0) ++removed;
  }
  return removed;
}

int PosixFileSystem::RemoveAbandonedTemporariesOf(const std::string& path) {
  // In the folder WriteNew writes in: as root, one reached only through
  // root's own links, by its descriptor.
  TrustedFolder trusted;
  if (WritesThroughTrustedFolders() && trusted.Open(path) != err::kNone) return 0;
  const int at = trusted.fd() < 0 ? AT_FDCWD : trusted.fd();
  std::string folder = trusted.fd() < 0 ? FolderPrefixOf(path) : "";
  const std::string of = trusted.fd() < 0 ? path.substr(folder.size()) : trusted.name();
  std::vector<std::string> names;
  std::string listed = trusted.fd() < 0 ? (folder.size() > 1 ? folder.substr(0, folder.size() - 1) : folder)
                                        : "/proc/self/fd/" + std::to_string(trusted.fd());
  if (ReadFolder(listed, names) != err::kNone) return 0;
  int removed = 0;
  for (const std::string& name : names) {
    if (!IsTemporaryName(name, of)) continue;
    std::string temporary = folder + name;
    int fd = openat(at, temporary.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) continue;
    struct stat info {};
    // Unlocked: its writer was killed (a lock ends with its process, and a
    // process number used again means nothing here).
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        unlinkat(at, temporary.c_str(), 0) == 0)
      ++removed;
    close(fd);
  }
  return removed;
}

std::string PosixFileSystem::CurrentFolder() {
  char folder[4096];
  return getcwd(folder, sizeof folder) ? folder : ".";
}

int PosixFileSystem::ChangeDirectory(const std::string& path) {
  if (chdir(path.c_str()) == 0) return err::kNone;
  return errno == ENOENT ? err::kPathNotFound : ErrorNumberFromErrno(errno);
}

}  // namespace platform
