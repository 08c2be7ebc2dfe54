#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Failures are reported as the classic BASIC run-time error numbers, which
// the program logs: 0 is success.
namespace err {
constexpr int kNone = 0;
constexpr int kDeviceTimeout = 24;
constexpr int kOutOfPaper = 27;
constexpr int kOverflow = 6;
constexpr int kOutOfMemory = 7;
constexpr int kFileNotFound = 53;
constexpr int kDeviceIO = 57;
constexpr int kDiskFull = 61;
constexpr int kInputPastEnd = 62;
constexpr int kTooManyFiles = 67;
constexpr int kPermissionDenied = 70;
constexpr int kPathFileAccess = 75;
constexpr int kPathNotFound = 76;
}  // namespace err

int ErrorNumberFromErrno(int error);

// A few words for a message to the sysop: 70 is "permission denied".
const char* ErrorText(int errorNumber);

class InputStream {
 public:
  virtual ~InputStream() = default;
  // Reads up to `size` bytes; `got` 0 with result 0 means the physical end.
  virtual int Read(char* buffer, std::size_t size, std::size_t& got) = 0;
};

class OutputStream {
 public:
  virtual ~OutputStream() = default;
  virtual int Write(const char* data, std::size_t size) = 0;
  // Completes the data (written out and closed) without putting a file
  // written anew in place yet, so that every failure of the writing itself
  // is known before Commit. Commit alone does both.
  virtual int Finish() { return err::kNone; }
  // A file written anew becomes visible under its name only here; without
  // Commit (a failure, a signal) the previous content stays as it was.
  virtual int Commit() = 0;
};

// The operating system's files, behind one seam so that tests can inject
// faults. Paths here are host paths, already resolved.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual int OpenInput(const std::string& path, std::unique_ptr<InputStream>& stream) = 0;
  // Writes a temporary file in the same folder, renamed over `path` on Commit.
  virtual int WriteNew(const std::string& path, std::unique_ptr<OutputStream>& stream) = 0;
  // Appends directly; Commit only flushes.
  virtual int OpenAppend(const std::string& path, std::unique_ptr<OutputStream>& stream) = 0;
  virtual int Remove(const std::string& path) = 0;
  virtual int Rename(const std::string& from, const std::string& to) = 0;
  virtual bool Exists(const std::string& path) = 0;
  virtual bool IsDirectory(const std::string& path) = 0;
  virtual std::vector<std::string> ListNames(const std::string& directory) = 0;
  // Makes `path` the current directory (the data folder).
  virtual int ChangeDirectory(const std::string& path) {
    (void)path;
    return err::kPathNotFound;
  }
  // While on, the program declares itself the only writer of the files it
  // writes anew (a statistics run, which rewrites a statistics file at the
  // end of every call of a monitored user): such a file may be read back
  // from memory, and its name needs no look-up. Off forgets what was kept.
  virtual void KeepWrittenFiles(bool keep) { (void)keep; }
};

class WrittenFiles;

class PosixFileSystem : public FileSystem {
 public:
  int OpenInput(const std::string& path, std::unique_ptr<InputStream>& stream) override;
  int WriteNew(const std::string& path, std::unique_ptr<OutputStream>& stream) override;
  int OpenAppend(const std::string& path, std::unique_ptr<OutputStream>& stream) override;
  int Remove(const std::string& path) override;
  int Rename(const std::string& from, const std::string& to) override;
  bool Exists(const std::string& path) override;
  bool IsDirectory(const std::string& path) override;
  std::vector<std::string> ListNames(const std::string& directory) override;
  int ChangeDirectory(const std::string& path) override;
  void KeepWrittenFiles(bool keep) override;

  PosixFileSystem();
  ~PosixFileSystem() override;

 private:
  std::shared_ptr<WrittenFiles> written_;
};

}  // namespace platform
