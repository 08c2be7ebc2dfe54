#include "platform/cause_keeping_file_system.h"

#include <cerrno>

#include "platform/path_folder.h"

namespace platform {
namespace {

// Whether `temporary` is a name this file system writes `target` under
// before it takes the target's place (".<name>.<pid>-<n>.tmp" beside it).
bool IsTemporaryOf(const std::string& temporary, const std::string& target) {
  const std::string folder = FolderPrefixOf(target);
  if (FolderPrefixOf(temporary) != folder) return false;
  const std::string name = temporary.substr(folder.size());
  const std::string stem = "." + target.substr(folder.size()) + ".";
  return name.starts_with(stem) && name.ends_with(".tmp");
}

// A stream whose failures are kept with their cause, as the file
// system's own are.
class NotingInput : public InputStream {
 public:
  NotingInput(std::unique_ptr<InputStream> inner, std::shared_ptr<HostFailures> failures, std::string path)
      : inner_(std::move(inner)), failures_(std::move(failures)), path_(std::move(path)) {}
  int Read(char* buffer, std::size_t size, std::size_t& got) override {
    ForgetHostError();
    return failures_->Note(inner_->Read(buffer, size, got), path_);
  }

 private:
  std::unique_ptr<InputStream> inner_;
  std::shared_ptr<HostFailures> failures_;
  std::string path_;
};

// An open file whose failures are kept with their cause, its ranges too.
class NotingOpenFile : public OpenFile {
 public:
  NotingOpenFile(std::shared_ptr<OpenFile> inner, std::shared_ptr<HostFailures> failures, std::string path)
      : inner_(std::move(inner)), failures_(std::move(failures)), path_(std::move(path)) {}
  int ReadAt(std::uint64_t offset, std::size_t size, std::string& bytes) override {
    ForgetHostError();
    return failures_->Note(inner_->ReadAt(offset, size, bytes), path_);
  }
  int Size(std::uint64_t& size) override {
    ForgetHostError();
    return failures_->Note(inner_->Size(size), path_);
  }
  int OpenRange(std::uint64_t offset, std::uint64_t end, std::unique_ptr<InputStream>& stream) override {
    ForgetHostError();
    if (int error = inner_->OpenRange(offset, end, stream)) return failures_->Note(error, path_);
    stream = std::make_unique<NotingInput>(std::move(stream), failures_, path_);
    return err::kNone;
  }
  FileIdentity Identity() const override { return inner_->Identity(); }

 private:
  std::shared_ptr<OpenFile> inner_;
  std::shared_ptr<HostFailures> failures_;
  std::string path_;
};

class NotingOutput : public OutputStream {
 public:
  NotingOutput(std::unique_ptr<OutputStream> inner, std::shared_ptr<HostFailures> failures, std::string path)
      : inner_(std::move(inner)), failures_(std::move(failures)), path_(std::move(path)) {}
  int Write(const char* data, std::size_t size) override {
    ForgetHostError();
    return failures_->Note(inner_->Write(data, size), path_);
  }
  int Finish() override {
    ForgetHostError();
    return failures_->Note(inner_->Finish(), path_);
  }
  int Commit() override {
    ForgetHostError();
    return failures_->Note(inner_->Commit(), path_);
  }

 private:
  std::unique_ptr<OutputStream> inner_;
  std::shared_ptr<HostFailures> failures_;
  std::string path_;
};

}  // namespace

int HostFailures::Note(int errorNumber, const std::string& path) {
  int hostError = HostErrorBehind(errorNumber);
  // EINVAL is this file system's own word for "not a regular file", which
  // the error number's text says better.
  if (hostError == 0 || hostError == EINVAL) return errorNumber;
  failures_.push_front({errorNumber, {hostError, path}});
  if (failures_.size() > kKept) failures_.pop_back();
  return errorNumber;
}

std::optional<HostCause> HostFailures::CauseOf(const std::string& path, int errorNumber) const {
  for (const Failure& failure : failures_) {
    if (failure.errorNumber != errorNumber) continue;
    const std::string& at = failure.cause.path;
    if (at == path || at == path + ".NEW") return failure.cause;
    // The temporary file is gone: the file it was to replace is named.
    if (IsTemporaryOf(at, path)) return HostCause{failure.cause.hostError, path};
  }
  return std::nullopt;
}

// Each operation forgets the errno of any before it, so that a failure
// that no errno made (a refusal of the program's own) takes none.

int CauseKeepingFileSystem::OpenInput(const std::string& path, std::unique_ptr<InputStream>& stream) {
  ForgetHostError();
  if (int error = PosixFileSystem::OpenInput(path, stream)) return Noted(error, path);
  stream = std::make_unique<NotingInput>(std::move(stream), failures_, AbsolutePath(path));
  return err::kNone;
}

int CauseKeepingFileSystem::OpenRegularInput(const std::string& path, std::unique_ptr<InputStream>& stream) {
  ForgetHostError();
  if (int error = PosixFileSystem::OpenRegularInput(path, stream)) return Noted(error, path);
  stream = std::make_unique<NotingInput>(std::move(stream), failures_, AbsolutePath(path));
  return err::kNone;
}

int CauseKeepingFileSystem::OpenToRead(const std::string& path, std::shared_ptr<OpenFile>& file, SpecialFile& special) {
  ForgetHostError();
  if (int error = PosixFileSystem::OpenToRead(path, file, special)) return Noted(error, path);
  file = std::make_shared<NotingOpenFile>(std::move(file), failures_, AbsolutePath(path));
  return err::kNone;
}

int CauseKeepingFileSystem::WriteNew(const std::string& path, Durability durability,
                                     std::unique_ptr<OutputStream>& stream) {
  ForgetHostError();
  if (int error = PosixFileSystem::WriteNew(path, durability, stream)) return Noted(error, path);
  stream = std::make_unique<NotingOutput>(std::move(stream), failures_, AbsolutePath(path));
  return err::kNone;
}

int CauseKeepingFileSystem::WriteBeside(const std::string& path, const std::string& modeOf,
                                        std::unique_ptr<OutputStream>& stream) {
  ForgetHostError();
  if (int error = PosixFileSystem::WriteBeside(path, modeOf, stream)) return Noted(error, path);
  stream = std::make_unique<NotingOutput>(std::move(stream), failures_, AbsolutePath(path));
  return err::kNone;
}

int CauseKeepingFileSystem::OpenAppend(const std::string& path, std::unique_ptr<OutputStream>& stream) {
  ForgetHostError();
  if (int error = PosixFileSystem::OpenAppend(path, stream)) return Noted(error, path);
  stream = std::make_unique<NotingOutput>(std::move(stream), failures_, AbsolutePath(path));
  return err::kNone;
}

int CauseKeepingFileSystem::Remove(const std::string& path) {
  ForgetHostError();
  return Noted(PosixFileSystem::Remove(path), path);
}

int CauseKeepingFileSystem::Rename(const std::string& from, const std::string& to) {
  ForgetHostError();
  int error = PosixFileSystem::Rename(from, to);
  if (!error) return error;
  // A folder on either side is what the rename could not get past: a folder
  // planted at "<name>.NEW" is named, not the file it was to replace.
  int hostError = HostErrorBehind(error);
  bool folderFrom = (hostError == ENOTDIR || hostError == EISDIR || hostError == ENOTEMPTY) && IsDirectory(from);
  return Noted(error, folderFrom ? from : to);
}

int CauseKeepingFileSystem::Inspect(const std::string& path, FileKind& kind) {
  ForgetHostError();
  return Noted(PosixFileSystem::Inspect(path, kind), path);
}

int CauseKeepingFileSystem::ReadFolder(const std::string& directory, std::vector<std::string>& names) {
  ForgetHostError();
  return Noted(PosixFileSystem::ReadFolder(directory, names), directory.empty() ? "." : directory);
}

int CauseKeepingFileSystem::ChangeDirectory(const std::string& path) {
  ForgetHostError();
  return Noted(PosixFileSystem::ChangeDirectory(path), path);
}

int CauseKeepingFileSystem::SyncFolder(const std::string& folder) {
  ForgetHostError();
  return Noted(PosixFileSystem::SyncFolder(folder), folder.empty() ? "." : folder);
}

std::optional<HostCause> CauseKeepingFileSystem::HostCauseOf(const std::string& path, int errorNumber) {
  return failures_->CauseOf(AbsolutePath(path), errorNumber);
}

}  // namespace platform
