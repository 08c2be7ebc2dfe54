#include <algorithm>
#include <memory>
#include <string>

#include "platform/file_system.h"

namespace platform {
namespace {

// Hands out the bytes of `inner` from `offset` up to `end`: the bytes
// before `offset` are read and dropped, for file systems that cannot seek.
class RangeInput : public InputStream {
 public:
  RangeInput(std::unique_ptr<InputStream> inner, std::uint64_t offset, std::uint64_t end)
      : inner_(std::move(inner)), skip_(offset), left_(end > offset ? end - offset : 0) {}
  int Read(char* buffer, std::size_t size, std::size_t& got) override {
    got = 0;
    while (skip_ > 0) {
      std::size_t dropped = 0;
      std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(skip_, size));
      if (int error = inner_->Read(buffer, piece, dropped)) return error;
      if (dropped == 0) return err::kNone;
      skip_ -= dropped;
    }
    if (left_ == 0) return err::kNone;
    std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(left_, size));
    if (int error = inner_->Read(buffer, piece, got)) return error;
    left_ -= got;
    return err::kNone;
  }

 private:
  std::unique_ptr<InputStream> inner_;
  std::uint64_t skip_;
  std::uint64_t left_;
};

}  // namespace

int FileSystem::OpenInputRange(const std::string& path, std::uint64_t offset, std::uint64_t end,
                               std::unique_ptr<InputStream>& stream) {
  std::unique_ptr<InputStream> whole;
  if (int error = OpenInput(path, whole)) return error;
  stream = std::make_unique<RangeInput>(std::move(whole), offset, std::max(offset, end));
  return err::kNone;
}

int FileSystem::ReadAt(const std::string& path, std::uint64_t offset, std::size_t size, std::string& bytes) {
  std::unique_ptr<InputStream> range;
  if (int error = OpenInputRange(path, offset, offset + size, range)) return error;
  // Read into the string's own room: a caller reading a file piece by
  // piece through one string has it filled with zeros only once.
  bytes.resize(size);
  std::size_t filled = 0;
  while (filled < size) {
    std::size_t got = 0;
    if (int error = range->Read(bytes.data() + filled, size - filled, got)) {
      bytes.clear();
      return error;
    }
    if (got == 0) break;
    filled += got;
  }
  bytes.resize(filled);
  return err::kNone;
}

int FileSystem::SizeOf(const std::string& path, std::uint64_t& size) {
  std::unique_ptr<InputStream> whole;
  if (int error = OpenInput(path, whole)) return error;
  std::uint64_t total = 0;
  std::string buffer(1 << 16, '\0');
  for (;;) {
    std::size_t got = 0;
    if (int error = whole->Read(buffer.data(), buffer.size(), got)) return error;
    if (got == 0) break;
    total += got;
  }
  size = total;
  return err::kNone;
}

}  // namespace platform
