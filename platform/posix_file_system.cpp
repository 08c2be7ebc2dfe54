#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/file_system.h"
#include "platform/signals.h"
#include "platform/written_files.h"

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

class ReplacingOutput : public BufferedOutput {
 public:
  // With `written` keeping files, the complete content is kept too once it
  // is in place.
  ReplacingOutput(int fd, std::string temporary, std::string target, std::shared_ptr<WrittenFiles> written)
      : BufferedOutput(fd), temporary_(std::move(temporary)), target_(std::move(target)),
        written_(written && written->Keeping() ? std::move(written) : nullptr) {}
  ~ReplacingOutput() override {
    if (!committed_) {
      if (fd_ >= 0) close(fd_);
      fd_ = -1;
      unlink(temporary_.c_str());
    }
  }
  int Write(const char* data, std::size_t size) override {
    if (written_ && kept_.size() <= WrittenFiles::kMaxFileBytes) kept_.append(data, size);
    return BufferedOutput::Write(data, size);
  }
  int Finish() override {
    if (!finished_) {
      finishResult_ = CloseFile();
      finished_ = true;
    }
    return finishResult_;
  }
  int Commit() override {
    int result = Finish();
    if (result == err::kNone && rename(temporary_.c_str(), target_.c_str()) != 0)
      result = ErrorNumberFromErrno(errno);
    if (result != err::kNone) {
      unlink(temporary_.c_str());
    }
    if (written_) {
      if (result == err::kNone)
        written_->Remember(target_, std::move(kept_));
      else
        written_->Forget(target_);
    }
    committed_ = true;
    return result;
  }

 private:
  std::string temporary_;
  std::string target_;
  std::shared_ptr<WrittenFiles> written_;
  std::string kept_;
  bool committed_ = false;
  bool finished_ = false;
  int finishResult_ = err::kNone;
};

std::string FolderOf(const std::string& path) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  return path.substr(0, slash + 1);
}

}  // namespace

PosixFileSystem::PosixFileSystem() : written_(std::make_shared<WrittenFiles>()) {}
PosixFileSystem::~PosixFileSystem() = default;

void PosixFileSystem::KeepWrittenFiles(bool keep) { written_->SetKeeping(keep); }

int PosixFileSystem::OpenInput(const std::string& path, std::unique_ptr<InputStream>& stream) {
  if (auto kept = written_->Open(path)) {
    stream = std::move(kept);
    return err::kNone;
  }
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
  // The process number is asked once: every statistics file save names a
  // temporary file with it.
  static const std::string process = std::to_string(getpid());
  std::string base = FolderOf(path) + "." + path.substr(FolderOf(path).size()) + ".";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string temporary = base + process + "-" + std::to_string(attempt) + ".tmp";
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
      stream = std::make_unique<ReplacingOutput>(fd, temporary, path, written_);
      return err::kNone;
    }
    if (errno != EEXIST) return ErrorNumberFromErrno(errno);
  }
  return err::kPathFileAccess;
}

int PosixFileSystem::OpenAppend(const std::string& path, std::unique_ptr<OutputStream>& stream) {
  written_->Forget(path);
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return ErrorNumberFromErrno(errno);
  stream = std::make_unique<AppendOutput>(fd);
  return err::kNone;
}

int PosixFileSystem::Remove(const std::string& path) {
  written_->Forget(path);
  if (IsDirectory(path)) return err::kPathFileAccess;
  return unlink(path.c_str()) == 0 ? err::kNone : ErrorNumberFromErrno(errno);
}

int PosixFileSystem::Rename(const std::string& from, const std::string& to) {
  written_->Forget(from);
  written_->Forget(to);
  return rename(from.c_str(), to.c_str()) == 0 ? err::kNone : ErrorNumberFromErrno(errno);
}

bool PosixFileSystem::Exists(const std::string& path) {
  if (written_->Knows(path)) return true;
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

bool PosixFileSystem::IsDirectory(const std::string& path) {
  if (written_->Knows(path)) return false;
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
  written_->ForgetAll();  // names relative to the old folder
  if (chdir(path.c_str()) == 0) return err::kNone;
  return errno == ENOENT ? err::kPathNotFound : ErrorNumberFromErrno(errno);
}

}  // namespace platform
