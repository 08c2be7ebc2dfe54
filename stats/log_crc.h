#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/status.h"
#include "platform/file_system.h"
#include "platform/sequential_input.h"

namespace stats {

// The CRC-32 `crc` of the bytes before carried on over `size` more (the
// CRC-32 of zlib and gzip; 0 before the first byte).
std::uint32_t CarriedCrc32(std::uint32_t crc, const char* bytes, std::size_t size);

// A read of the caller log for its window or the checks of its counted
// part, as a failure: at `core::loc::kCallerLogWindow`, naming no file (its
// caller knows the log by the name it shows); ok for 0.
core::Status LogReadOutcome(int error);

// The CRC-32 of a caller log's first bytes, carried on over the bytes the
// scan reads as it reads them, while they are still in the processor's
// cache: the checks of the counted part (PELTRANO.POS, PELTRANO.HST) then
// need not read the log a second time. The CRC so far is kept at the start
// and at every whole MiB from the log's first byte, so that the CRC of
// any first part it covers costs at most one MiB read again.
class LogCrc : public platform::BytesSeen {
 public:
  // Begins at `start`, where the CRC-32 of the log's first `start` bytes
  // is `crc`.
  void Begin(std::uint64_t start, std::uint32_t crc);
  // Carried on over the bytes from where it stands up to `to`, read from `log`.
  core::Status ReadOn(platform::OpenFile& log, std::uint64_t to);
  // The log's next bytes, in order.
  void Saw(const char* bytes, std::size_t size) override;

  bool begun() const { return begun_; }
  // Whether the CRC-32 of the first `from` bytes and of the first `size`
  // bytes can be had here.
  bool Covers(std::uint64_t from, std::uint64_t size) const {
    return begun_ && start_ <= from && from <= size && size <= end_;
  }
  // The CRC-32 of the log's first `size` bytes, which it covers.
  core::Result<std::uint32_t> CrcAt(platform::OpenFile& log, std::uint64_t size) const;
  // The checkpoints (store/counted_part.h) of the whole MiB after `from`
  // up to `size`, added to those of the first `from` bytes as the reading
  // of the bytes between would add them.
  void AddCheckpoints(std::uint64_t from, std::uint64_t size, std::vector<std::uint32_t>& checkpoints) const;

 private:
  // The CRC-32 at `at`, a whole MiB after the start.
  std::uint32_t AtWholeMiB(std::uint64_t at) const;

  bool begun_ = false;
  std::uint64_t start_ = 0;
  std::uint32_t startCrc_ = 0;
  std::uint64_t end_ = 0;  // the bytes carried over end here
  std::uint32_t crc_ = 0;  // of the first end_ bytes
  // The CRC-32 at each whole MiB after the start up to the end, in order.
  std::vector<std::uint32_t> atWholeMiB_;
};

}  // namespace stats
