#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/file_system.h"
#include "platform/signals.h"

namespace platform {

int ErrorNumberFromErrno(int error) {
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

namespace {

class PosixInput : public InputStream {
 public:
  explicit PosixInput(int fd) : fd_(fd) {}
  ~PosixInput() override { close(fd_); }
  int Read(char* buffer, std::size_t size, std::size_t& got) override {
    for (;;) {
      ssize_t n = read(fd_, buffer, size);
      if (n >= 0) {
        got = static_cast<std::size_t>(n);
        return err::kNone;
      }
      // A read that waits (a pipe, a network drive) gives way to a signal:
      // the reader sees the failure and, before it, the pending signal.
      if (errno != EINTR || PendingSignal()) {
        got = 0;
        return errno == EINTR ? err::kDeviceIO : ErrorNumberFromErrno(errno);
      }
    }
  }

 private:
  int fd_;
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

class ReplacingOutput : public BufferedOutput {
 public:
  ReplacingOutput(int fd, std::string temporary, std::string target, bool durable = false)
      : BufferedOutput(fd), temporary_(std::move(temporary)), target_(std::move(target)), durable_(durable) {}
  ~ReplacingOutput() override {
    if (!committed_) {
      if (fd_ >= 0) close(fd_);
      fd_ = -1;
      unlink(temporary_.c_str());
    }
  }
  void MakeDurable() { durable_ = true; }
  void TakeMode(mode_t mode) { fchmod(fd_, mode); }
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
    if (result == err::kNone && rename(temporary_.c_str(), target_.c_str()) != 0)
      result = ErrorNumberFromErrno(errno);
    if (result == err::kNone && durable_) result = SyncFolderOf(target_);
    if (result != err::kNone) {
      unlink(temporary_.c_str());
    }
    committed_ = true;
    return result;
  }

 private:
  std::string temporary_;
  std::string target_;
  bool durable_;
  bool committed_ = false;
  bool finished_ = false;
  int finishResult_ = err::kNone;
};

std::string FolderOf(const std::string& path) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  return path.substr(0, slash + 1);
}

int SyncFolderOf(const std::string& path) {
  std::string folder = FolderOf(path);
  int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return ErrorNumberFromErrno(errno);
  int result = fsync(fd) == 0 ? err::kNone : ErrorNumberFromErrno(errno);
  close(fd);
  return result;
}

// A read of the bytes `offset` up to `end` of an open file.
class PosixRangeInput : public InputStream {
 public:
  PosixRangeInput(int fd, std::uint64_t offset, std::uint64_t end) : fd_(fd), at_(offset), end_(end) {}
  ~PosixRangeInput() override { close(fd_); }
  int Read(char* buffer, std::size_t size, std::size_t& got) override {
    got = 0;
    if (at_ >= end_) return err::kNone;
    if (end_ - at_ < size) size = static_cast<std::size_t>(end_ - at_);
    for (;;) {
      ssize_t n = pread(fd_, buffer, size, static_cast<off_t>(at_));
      if (n >= 0) {
        got = static_cast<std::size_t>(n);
        at_ += got;
        return err::kNone;
      }
      if (errno != EINTR || PendingSignal()) return errno == EINTR ? err::kDeviceIO : ErrorNumberFromErrno(errno);
    }
  }

 private:
  int fd_;
  std::uint64_t at_;
  std::uint64_t end_;
};

int OpenRegularFile(const std::string& path, int& fd) {
  fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return ErrorNumberFromErrno(errno);
  struct stat info {};
  if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    close(fd);
    return err::kPathFileAccess;
  }
  return err::kNone;
}

}  // namespace

int PosixFileSystem::OpenInput(const std::string& path, std::unique_ptr<InputStream>& stream) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return ErrorNumberFromErrno(errno);
  struct stat info {};
  if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    close(fd);
    return err::kPathFileAccess;
  }
  stream = std::make_unique<PosixInput>(fd);
  return err::kNone;
}

int PosixFileSystem::WriteNew(const std::string& path, std::unique_ptr<OutputStream>& stream) {
  if (IsDirectory(path)) return err::kPathFileAccess;
  std::string base = FolderOf(path) + "." + path.substr(FolderOf(path).size()) + ".";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string temporary = base + std::to_string(getpid()) + "-" + std::to_string(attempt) + ".tmp";
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
      stream = std::make_unique<ReplacingOutput>(fd, temporary, path);
      return err::kNone;
    }
    if (errno != EEXIST) return ErrorNumberFromErrno(errno);
  }
  return err::kPathFileAccess;
}

int PosixFileSystem::WriteNewDurable(const std::string& path, const std::string& modeOf,
                                     std::unique_ptr<OutputStream>& stream) {
  std::unique_ptr<OutputStream> plain;
  if (int error = WriteNew(path, plain)) return error;
  // Reopened as a durable output over the same temporary file.
  auto* replacing = static_cast<ReplacingOutput*>(plain.get());
  replacing->MakeDurable();
  struct stat info {};
  if (!modeOf.empty() && stat(modeOf.c_str(), &info) == 0) replacing->TakeMode(info.st_mode & 07777);
  stream = std::move(plain);
  return err::kNone;
}

int PosixFileSystem::OpenInputRange(const std::string& path, std::uint64_t offset, std::uint64_t end,
                                    std::unique_ptr<InputStream>& stream) {
  int fd = -1;
  if (int error = OpenRegularFile(path, fd)) return error;
  stream = std::make_unique<PosixRangeInput>(fd, offset, end > offset ? end : offset);
  return err::kNone;
}

int PosixFileSystem::SizeOf(const std::string& path, std::uint64_t& size) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return ErrorNumberFromErrno(errno);
  // A pipe or a device has no size to count up to.
  if (!S_ISREG(info.st_mode)) return err::kPathFileAccess;
  size = static_cast<std::uint64_t>(info.st_size);
  return err::kNone;
}

std::string PosixFileSystem::AbsolutePath(const std::string& path) {
  std::error_code failure;
  auto absolute = std::filesystem::absolute(path, failure);
  if (failure) return path;
  return absolute.lexically_normal().string();
}

int PosixFileSystem::SyncFile(const std::string& path, const std::string& modeOf) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return ErrorNumberFromErrno(errno);
  struct stat info {};
  if (!modeOf.empty() && stat(modeOf.c_str(), &info) == 0) fchmod(fd, info.st_mode & 07777);
  int result = fsync(fd) == 0 ? err::kNone : ErrorNumberFromErrno(errno);
  close(fd);
  return result;
}

int PosixFileSystem::SyncFolder(const std::string& folder) {
  return SyncFolderOf(folder.empty() || folder.back() == '/' ? folder : folder + "/");
}

int PosixFileSystem::OpenAppend(const std::string& path, std::unique_ptr<OutputStream>& stream) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return ErrorNumberFromErrno(errno);
  stream = std::make_unique<AppendOutput>(fd);
  return err::kNone;
}

int PosixFileSystem::Remove(const std::string& path) {
  if (IsDirectory(path)) return err::kPathFileAccess;
  return unlink(path.c_str()) == 0 ? err::kNone : ErrorNumberFromErrno(errno);
}

int PosixFileSystem::Rename(const std::string& from, const std::string& to) {
  return rename(from.c_str(), to.c_str()) == 0 ? err::kNone : ErrorNumberFromErrno(errno);
}

bool PosixFileSystem::Exists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

bool PosixFileSystem::IsDirectory(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::vector<std::string> PosixFileSystem::ListNames(const std::string& directory) {
  std::vector<std::string> names;
  DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
  if (!dir) return names;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  return names;
}

int PosixFileSystem::ChangeDirectory(const std::string& path) {
  if (chdir(path.c_str()) == 0) return err::kNone;
  return errno == ENOENT ? err::kPathNotFound : ErrorNumberFromErrno(errno);
}

}  // namespace platform
