#pragma once
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "platform/file_system.h"

namespace platform {

// The latest failures of a file system, each with the errno behind it and
// the file it concerned, so that a line about a failure can give the
// system's own reason ("Read-only file system") where the error number
// folds several into one.
class HostFailures {
 public:
  // Keeps `errorNumber`'s cause on `path`, when an errno made it; returns
  // the number, to be handed on.
  int Note(int errorNumber, const std::string& path);
  // The latest cause of `errorNumber` on `path` or on a file beside it that
  // stands for it; both paths from the root.
  std::optional<HostCause> CauseOf(const std::string& path, int errorNumber) const;

 private:
  static constexpr std::size_t kKept = 16;
  struct Failure {
    int errorNumber;
    HostCause cause;
  };
  std::deque<Failure> failures_;  // the latest first
};

// The host's files, as PosixFileSystem gives them, with the cause of each
// failure kept (HostCauseOf): the one the program runs on.
class CauseKeepingFileSystem : public PosixFileSystem {
 public:
  CauseKeepingFileSystem() : failures_(std::make_shared<HostFailures>()) {}

  int OpenInput(const std::string& path, std::unique_ptr<InputStream>& stream) override;
  int OpenRegularInput(const std::string& path, std::unique_ptr<InputStream>& stream) override;
  int WriteNew(const std::string& path, Durability durability, std::unique_ptr<OutputStream>& stream) override;
  int OpenAppend(const std::string& path, std::unique_ptr<OutputStream>& stream) override;
  int Remove(const std::string& path) override;
  int Rename(const std::string& from, const std::string& to) override;
  int Inspect(const std::string& path, FileKind& kind) override;
  int ReadFolder(const std::string& directory, std::vector<std::string>& names) override;
  int ChangeDirectory(const std::string& path) override;
  int OpenToRead(const std::string& path, std::shared_ptr<OpenFile>& file, SpecialFile& special) override;
  int WriteBeside(const std::string& path, const std::string& modeOf, std::unique_ptr<OutputStream>& stream) override;
  int SyncFolder(const std::string& folder) override;
  std::optional<HostCause> HostCauseOf(const std::string& path, int errorNumber) override;

 private:
  int Noted(int errorNumber, const std::string& path) {
    return errorNumber ? failures_->Note(errorNumber, AbsolutePath(path)) : errorNumber;
  }
  std::shared_ptr<HostFailures> failures_;  // shared with the streams it opens
};

}  // namespace platform
