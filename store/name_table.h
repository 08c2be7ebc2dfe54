#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace store {

// Names by their positions, looked up without building a string: the scan
// asks for the caller's name of every caller line that may be monitored,
// as the line holds it. The name is upper-cased and hashed in one pass, a
// word at a time, the hash finds a slot of a flat table open to probing,
// and the name's bytes are compared only where a slot's hash agrees.
// Nothing is allocated by a look-up; the table holds its names' bytes
// itself, so it stays sound whatever becomes of the names it was made of.
class NameTable {
 public:
  // The table of `names`, position by position; a name held at several
  // positions is found at its first.
  explicit NameTable(const std::vector<std::string_view>& names = {});

  // The first position holding exactly `name`, or -1.
  int Find(std::string_view name) const { return Lookup<false>(name); }
  // The first position holding `name` upper-cased (core::UpperCase), or -1.
  int FindUpperCased(std::string_view name) const { return Lookup<true>(name); }

  // The hash a name is held under: its low bits choose the slot, its top
  // 16 bits (the tag) are kept in the slot and compared before the bytes
  // are, which leaves a name's bytes compared with another's about once
  // in 65,536 slots passed.
  static std::uint64_t HashOf(std::string_view name) { return Hash<false>(name); }
  static std::uint16_t TagOf(std::uint64_t hash) { return static_cast<std::uint16_t>(hash >> 48); }

 private:
  struct Slot {
    std::int32_t position = -1;  // -1: empty
    std::uint16_t tag = 0;
    std::uint32_t offset = 0;  // of the name's bytes in `bytes_`
    std::uint32_t size = 0;
  };
  template <bool kUpperCase>
  static std::uint64_t Hash(std::string_view name);
  template <bool kUpperCase>
  static bool Same(std::string_view name, const char* held);
  template <bool kUpperCase>
  int Lookup(std::string_view name) const;

  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
  std::string bytes_;
};

}  // namespace store
