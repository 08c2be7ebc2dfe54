#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace store {

// What PELTRANO.POS and PELTRANO.HST keep of the part of a caller log they
// have read, beside its path and its file's device and inode: enough to
// know that log again under another path, and to tell a log that begins
// with that part, or that is a piece of its beginning (cut short, an older
// backup put back), from another log.
//
// Checkpoint k is the CRC-32 of the first k + 1 MiB, for each whole
// MiB of the part up to kMaxCheckpoints: a log shorter than the part is
// that part cut short when it agrees with every one it reaches.
constexpr std::uint64_t kCheckpointBytes = std::uint64_t{1} << 20;
constexpr std::size_t kMaxCheckpoints = 4096;

// How many checkpoints a part of `size` bytes has.
inline std::size_t CheckpointsFor(std::uint64_t size) {
  std::uint64_t whole = size / kCheckpointBytes;
  return whole < kMaxCheckpoints ? static_cast<std::size_t>(whole) : kMaxCheckpoints;
}

// Eight hexadecimal digits.
std::string Hex8(std::uint32_t value);
bool ParseHex8(std::string_view text, std::uint32_t& value);

// The checkpoints as one field: eight hexadecimal digits each, joined by
// "-"; empty for none.
std::string FormatCheckpoints(const std::vector<std::uint32_t>& checkpoints);
bool ParseCheckpoints(std::string_view text, std::vector<std::uint32_t>& checkpoints);

// The device and the inode as two decimal fields' texts, and back: both
// empty for an unknown identity.
bool ParseFileIdentity(std::string_view device, std::string_view inode, platform::FileIdentity& identity);

}  // namespace store
