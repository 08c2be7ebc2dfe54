#include "stats/log_crc.h"

#include <isa-l/crc.h>

#include <algorithm>
#include <string>

#include "core/file_outcome.h"
#include "core/locations.h"
#include "store/counted_part.h"

namespace stats {
namespace {

constexpr std::uint64_t kMiB = store::kCheckpointBytes;

// The CRC-32 `crc` of the first `from` bytes carried on up to `to`.
core::Result<std::uint32_t> CarryOn(platform::OpenFile& log, std::uint64_t from, std::uint64_t to, std::uint32_t crc) {
  std::string bytes;
  for (std::uint64_t at = from; at < to;) {
    std::size_t size = static_cast<std::size_t>(std::min(to - at, kMiB));
    if (int error = log.ReadAt(at, size, bytes)) return LogReadOutcome(error);
    if (bytes.size() != size) return LogReadOutcome(platform::err::kInputPastEnd);
    crc = CarriedCrc32(crc, bytes.data(), size);
    at += size;
  }
  return crc;
}

}  // namespace

core::Status LogReadOutcome(int error) { return core::FileOutcome(error, core::loc::kCallerLogWindow, {}); }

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

core::Status LogCrc::ReadOn(platform::OpenFile& log, std::uint64_t to) {
  std::string bytes;
  while (end_ < to) {
    std::size_t size = static_cast<std::size_t>(std::min(to - end_, kMiB));
    if (int error = log.ReadAt(end_, size, bytes)) return LogReadOutcome(error);
    if (bytes.size() != size) return LogReadOutcome(platform::err::kInputPastEnd);
    Saw(bytes.data(), size);
  }
  return {};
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

core::Result<std::uint32_t> LogCrc::CrcAt(platform::OpenFile& log, std::uint64_t size) const {
  if (size == end_) return crc_;
  // From the last point kept before it.
  std::uint64_t from = size / kMiB * kMiB;
  std::uint32_t carried = 0;
  if (from > start_) {
    carried = AtWholeMiB(from);
  } else {
    from = start_;
    carried = startCrc_;
  }
  return CarryOn(log, from, size, carried);
}

void LogCrc::AddCheckpoints(std::uint64_t from, std::uint64_t size, std::vector<std::uint32_t>& checkpoints) const {
  for (std::uint64_t at = (from / kMiB + 1) * kMiB; at <= size; at += kMiB) {
    if (checkpoints.size() >= store::CheckpointsFor(at)) break;
    checkpoints.push_back(AtWholeMiB(at));
  }
}

}  // namespace stats
