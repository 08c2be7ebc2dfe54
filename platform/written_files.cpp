#include "platform/written_files.h"

#include <algorithm>

namespace platform {
namespace {

// Hands out the kept bytes as a file would, in pieces of the reader's size.
class KeptInput : public InputStream {
 public:
  explicit KeptInput(std::shared_ptr<const std::string> bytes) : bytes_(std::move(bytes)) {}
  int Read(char* buffer, std::size_t size, std::size_t& got) override {
    got = std::min(size, bytes_->size() - position_);
    bytes_->copy(buffer, got, position_);
    position_ += got;
    return err::kNone;
  }

 private:
  std::shared_ptr<const std::string> bytes_;
  std::size_t position_ = 0;
};

}  // namespace

void WrittenFiles::SetKeeping(bool keeping) {
  keeping_ = keeping;
  if (!keeping) ForgetAll();
}

void WrittenFiles::Remember(const std::string& path, std::string bytes, std::optional<struct stat> status) {
  Forget(path);
  if (!keeping_ || bytes.size() > kMaxFileBytes || totalBytes_ + bytes.size() > kMaxTotalBytes) return;
  totalBytes_ += bytes.size();
  files_[path] = Kept{std::make_shared<const std::string>(std::move(bytes)), status};
}

void WrittenFiles::Forget(const std::string& path) {
  auto kept = files_.find(path);
  if (kept == files_.end()) return;
  totalBytes_ -= kept->second.bytes->size();
  files_.erase(kept);
}

void WrittenFiles::ForgetAll() {
  files_.clear();
  totalBytes_ = 0;
}

std::unique_ptr<InputStream> WrittenFiles::Open(const std::string& path) const {
  if (!keeping_) return nullptr;
  auto kept = files_.find(path);
  if (kept == files_.end()) return nullptr;
  return std::make_unique<KeptInput>(kept->second.bytes);
}

const struct stat* WrittenFiles::StatusOf(const std::string& path) const {
  if (!keeping_) return nullptr;
  auto kept = files_.find(path);
  if (kept == files_.end() || !kept->second.status) return nullptr;
  return &*kept->second.status;
}

}  // namespace platform
