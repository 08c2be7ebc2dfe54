#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "platform/file_system.h"

namespace platform {
namespace {

// A file as it was read whole at its open: what a file system without
// descriptors of its own (one in memory) gives for OpenToRead.
class ReadWholeFile : public OpenFile, public std::enable_shared_from_this<ReadWholeFile> {
 public:
  ReadWholeFile(std::string bytes, FileIdentity identity) : bytes_(std::move(bytes)), identity_(identity) {}
  int ReadAt(std::uint64_t offset, std::size_t size, std::string& bytes) override {
    bytes = offset < bytes_.size() ? bytes_.substr(static_cast<std::size_t>(offset), size) : std::string();
    return err::kNone;
  }
  int Size(std::uint64_t& size) override {
    size = bytes_.size();
    return err::kNone;
  }
  int OpenRange(std::uint64_t offset, std::uint64_t end, std::unique_ptr<InputStream>& stream) override;
  FileIdentity Identity() const override { return identity_; }

 private:
  std::string bytes_;
  FileIdentity identity_;
};

class WholeFileRange : public InputStream {
 public:
  WholeFileRange(std::shared_ptr<const ReadWholeFile> file, const std::string& bytes, std::uint64_t offset,
                 std::uint64_t end)
      : file_(std::move(file)), bytes_(bytes), at_(offset), end_(std::min<std::uint64_t>(end, bytes.size())) {}
  int Read(char* buffer, std::size_t size, std::size_t& got) override {
    got = at_ < end_ ? static_cast<std::size_t>(std::min<std::uint64_t>(size, end_ - at_)) : 0;
    if (got > 0) std::memcpy(buffer, bytes_.data() + at_, got);
    at_ += got;
    return err::kNone;
  }

 private:
  std::shared_ptr<const ReadWholeFile> file_;  // keeps `bytes_`
  const std::string& bytes_;
  std::uint64_t at_;
  std::uint64_t end_;
};

int ReadWholeFile::OpenRange(std::uint64_t offset, std::uint64_t end, std::unique_ptr<InputStream>& stream) {
  stream = std::make_unique<WholeFileRange>(shared_from_this(), bytes_, offset, end);
  return err::kNone;
}

}  // namespace

int FileSystem::OpenToRead(const std::string& path, std::shared_ptr<OpenFile>& file, SpecialFile& special) {
  special = SpecialFileAt(path);
  if (special != SpecialFile::kNone) return err::kPathFileAccess;
  std::unique_ptr<InputStream> whole;
  if (int error = OpenInput(path, whole)) return error;
  FileIdentity identity;
  if (int error = IdentityOf(path, identity)) return error;
  std::string bytes;
  std::string buffer(1 << 16, '\0');
  for (;;) {
    std::size_t got = 0;
    if (int error = whole->Read(buffer.data(), buffer.size(), got)) return error;
    if (got == 0) break;
    bytes.append(buffer.data(), got);
  }
  file = std::make_shared<ReadWholeFile>(std::move(bytes), identity);
  return err::kNone;
}

}  // namespace platform
