#include "store/name_table.h"

#include <cstring>

#include "core/text.h"

namespace store {
namespace {

constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ULL;  // 2^64 divided by the golden ratio

std::uint64_t WordAt(const char* at) {
  std::uint64_t word;
  std::memcpy(&word, at, 8);
  return word;
}

// The last `count` bytes (1 to 7) of the `size` bytes from `start`, the
// rest of the word zero. Loaded as a whole word where the bytes before
// them belong to the name too.
std::uint64_t TailWord(const char* start, std::size_t size, std::size_t count) {
  if (size >= 8) return WordAt(start + size - 8) >> (8 * (8 - count));
  std::uint64_t word = 0;
  for (std::size_t at = 0; at < count; ++at) word |= std::uint64_t{static_cast<unsigned char>(start[at])} << (8 * at);
  return word;
}

template <bool kUpperCase>
std::uint64_t Cased(std::uint64_t word) {
  if constexpr (kUpperCase)
    return core::UpperCaseWord(word);  // zero bytes stay zero
  else
    return word;
}

}  // namespace

template <bool kUpperCase>
std::uint64_t NameTable::Hash(std::string_view name) {
  std::uint64_t hash = name.size();
  std::size_t at = 0;
  for (; at + 8 <= name.size(); at += 8) hash = (hash ^ Cased<kUpperCase>(WordAt(name.data() + at))) * kMultiplier;
  if (at < name.size())
    hash = (hash ^ Cased<kUpperCase>(TailWord(name.data(), name.size(), name.size() - at))) * kMultiplier;
  return hash ^ (hash >> 29);
}

template <bool kUpperCase>
bool NameTable::Same(std::string_view name, const char* held) {
  std::size_t at = 0;
  for (; at + 8 <= name.size(); at += 8)
    if (Cased<kUpperCase>(WordAt(name.data() + at)) != WordAt(held + at)) return false;
  const std::size_t rest = name.size() - at;
  return rest == 0 || Cased<kUpperCase>(TailWord(name.data(), name.size(), rest)) == TailWord(held, name.size(), rest);
}

NameTable::NameTable(const std::vector<std::string_view>& names) {
  // At most half full, so that a probe ends soon.
  std::size_t size = 16;
  while (size < names.size() * 2) size *= 2;
  slots_.resize(size);
  mask_ = size - 1;
  for (std::size_t position = 0; position < names.size(); ++position) {
    const std::string_view name = names[position];
    const std::uint64_t hash = Hash<false>(name);
    const std::uint16_t tag = TagOf(hash);
    std::size_t at = hash & mask_;
    for (; slots_[at].position >= 0; at = (at + 1) & mask_) {
      const Slot& slot = slots_[at];
      if (slot.tag == tag && slot.size == name.size() && Same<false>(name, bytes_.data() + slot.offset)) break;
    }
    if (slots_[at].position >= 0) continue;  // the first position stays
    slots_[at] = {static_cast<std::int32_t>(position), tag, static_cast<std::uint32_t>(bytes_.size()),
                  static_cast<std::uint32_t>(name.size())};
    bytes_.append(name);
  }
}

template <bool kUpperCase>
int NameTable::Lookup(std::string_view name) const {
  const std::uint64_t hash = Hash<kUpperCase>(name);
  const std::uint16_t tag = TagOf(hash);
  for (std::size_t at = hash & mask_;; at = (at + 1) & mask_) {
    const Slot& slot = slots_[at];
    if (slot.position < 0) return -1;
    if (slot.tag == tag && slot.size == name.size() && Same<kUpperCase>(name, bytes_.data() + slot.offset))
      return slot.position;
  }
}

template std::uint64_t NameTable::Hash<false>(std::string_view);
template int NameTable::Lookup<false>(std::string_view) const;
template int NameTable::Lookup<true>(std::string_view) const;

}  // namespace store
