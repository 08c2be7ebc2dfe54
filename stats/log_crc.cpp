#include "stats/log_crc.h"

#include <isa-l/crc.h>

#include <algorithm>
#include <string>

#include "store/counted_part.h"

namespace stats {
namespace {

constexpr std::uint64_t kMiB = store::kCheckpointBytes;

// The CRC-32 `crc` of the first `from` bytes carried on up to `to`.
int CarryOn(platform::OpenFile& log, std::uint64_t from, std::uint64_t to, std::uint32_t& crc) {
  std::string bytes;
  for (std::uint64_t at = from; at < to;) {
    std::size_t size = static_cast<std::size_t>(std::min(to - at, kMiB));
    if (int error = log.ReadAt(at, size, bytes)) return error;
    if (bytes.size() != size) return platform::err::kInputPastEnd;
    crc = CarriedCrc32(crc, bytes.data(), size);
    at += size;
  }
  return platform::err::kNone;
}

}  // namespace

std::uint32_t CarriedCrc32(std::uint32_t crc, const char* bytes, std::size_t size) {
  // ISA-L's, which folds 64 bytes at a time with the processor's
  // carry-less multiplication where it has it (AVX-512).
  return crc32_gzip_refl(crc, reinterpret_cast<const unsigned char*>(bytes), size);
}

void LogCrc::Begin(std::uint64_t start, std::uint32_t crc) {
  begun_ = true;
  start_ = end_ = start;
  startCrc_ = crc_ = crc;
  atWholeMiB_.clear();
}

int LogCrc::ReadOn(platform::OpenFile& log, std::uint64_t to) {
  std::string bytes;
  while (end_ < to) {
    std::size_t size = static_cast<std::size_t>(std::min(to - end_, kMiB));
    if (int error = log.ReadAt(end_, size, bytes)) return error;
    if (bytes.size() != size) return platform::err::kInputPastEnd;
    Saw(bytes.data(), size);
  }
  return platform::err::kNone;
}

void LogCrc::Saw(const char* bytes, std::size_t size) {
  while (size > 0) {
    // Up to the next whole MiB at most, where the CRC so far is kept.
    std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(size, kMiB - end_ % kMiB));
    crc_ = CarriedCrc32(crc_, bytes, piece);
    end_ += piece;
    bytes += piece;
    size -= piece;
    if (end_ % kMiB == 0) atWholeMiB_.push_back(crc_);
  }
}

std::uint32_t LogCrc::AtWholeMiB(std::uint64_t at) const {
  return atWholeMiB_[static_cast<std::size_t>(at / kMiB - (start_ / kMiB + 1))];
}

int LogCrc::CrcAt(platform::OpenFile& log, std::uint64_t size, std::uint32_t& crc) const {
  if (size == end_) {
    crc = crc_;
    return platform::err::kNone;
  }
  // From the last point kept before it.
  std::uint64_t from = size / kMiB * kMiB;
  std::uint32_t carried = 0;
  if (from > start_) {
    carried = AtWholeMiB(from);
  } else {
    from = start_;
    carried = startCrc_;
  }
  if (int error = CarryOn(log, from, size, carried)) return error;
  crc = carried;
  return platform::err::kNone;
}

void LogCrc::AddCheckpoints(std::uint64_t from, std::uint64_t size, std::vector<std::uint32_t>& checkpoints) const {
  for (std::uint64_t at = (from / kMiB + 1) * kMiB; at <= size; at += kMiB) {
    if (checkpoints.size() >= store::CheckpointsFor(at)) break;
    checkpoints.push_back(AtWholeMiB(at));
  }
}

}  // namespace stats
