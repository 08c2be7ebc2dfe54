/*
 * Turns checkpoints into one text field, and reads that field and a file's device and inode back.
 * The field parsers build their result aside and hand it over only once all the text is accepted,
 * so a refused field leaves the caller's value as it was.
 */
#include "store/counted_part.h"

#include <charconv>
#include <cstdio>

namespace store {
namespace {

bool ParseDecimal(std::string_view text, std::uint64_t& value) {
  if (text.empty() || text[0] < '0' || text[0] > '9') return false;
  auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Trailing text and a number beyond 64 bits are refused; after "12x" `value` already holds 12,
  // so the result must be looked at first.
  return failure == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::string Hex8(std::uint32_t value) {
  char text[9];
  std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(value));
  return text;
}

bool ParseHex8(std::string_view text, std::uint32_t& value) {
  if (text.size() != 8) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'))) return false;
  auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  return failure == std::errc() && end == text.data() + text.size();
}

std::string FormatCheckpoints(const std::vector<std::uint32_t>& checkpoints) {
  std::string text;
  // Eight digits and a dash for each checkpoint, one byte more than needed.
  text.reserve(checkpoints.size() * 9);
  for (std::uint32_t check : checkpoints) {
    if (!text.empty()) text += '-';
    text += Hex8(check);
  }
  return text;
}

bool ParseCheckpoints(std::string_view text, std::vector<std::uint32_t>& checkpoints) {
  std::vector<std::uint32_t> read;
  while (!text.empty()) {
    std::uint32_t check = 0;
    // A short tail such as "1F" fails on its length in ParseHex8.
    if (!ParseHex8(text.substr(0, 8), check) || read.size() >= kMaxCheckpoints) return false;
    read.push_back(check);
    text.remove_prefix(8);
    if (text.empty()) break;
    // A dash must lead to another checkpoint: "0000001F-" is refused.
    if (text[0] != '-' || text.size() == 1) return false;
    text.remove_prefix(1);
  }
  checkpoints = std::move(read);
  return true;
}

bool ParseFileIdentity(std::string_view device, std::string_view inode, platform::FileIdentity& identity) {
  if (device.empty() && inode.empty()) {
    identity = {};
    return true;
  }
  platform::FileIdentity read;
  if (!ParseDecimal(device, read.device) || !ParseDecimal(inode, read.inode)) return false;
  identity = read;
  return true;
}

}  // namespace store
