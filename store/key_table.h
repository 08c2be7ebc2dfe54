#pragma once
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace store {

// At most kMax values by 64-bit key (all ones is no key), in one flat table
// open to linear probing, twice as many slots as values: an entry takes no
// allocation of its own and the table is emptied at once, where a hash
// map's node a key cost an allocation and a release. The slots are
// allocated with the first entry, so an unused table costs nothing.
template <typename Value, std::size_t kMax>
class KeyTable {
 public:
  KeyTable() = default;
  KeyTable(const KeyTable&) = default;
  KeyTable& operator=(const KeyTable&) = default;
  // A table moved from is empty.
  KeyTable(KeyTable&& other) noexcept : slots_(std::move(other.slots_)), size_(std::exchange(other.size_, 0)) {
    other.slots_.clear();
  }
  KeyTable& operator=(KeyTable&& other) noexcept {
    slots_ = std::move(other.slots_);
    size_ = std::exchange(other.size_, 0);
    other.slots_.clear();
    return *this;
  }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  bool full() const { return size_ >= kMax; }

  Value* Find(std::uint64_t key) {
    if (slots_.empty()) return nullptr;
    for (std::size_t at = SlotOf(key);; at = (at + 1) & (kSlots - 1)) {
      if (slots_[at].key == key) return &slots_[at].value;
      if (slots_[at].key == kNoKey) return nullptr;
    }
  }
  const Value* Find(std::uint64_t key) const { return const_cast<KeyTable*>(this)->Find(key); }

  // The value of a key the table does not hold, Value{}; the table must
  // not be full.
  Value& Insert(std::uint64_t key) {
    if (slots_.empty()) slots_.resize(kSlots);
    std::size_t at = SlotOf(key);
    while (slots_[at].key != kNoKey) at = (at + 1) & (kSlots - 1);
    ++size_;
    slots_[at].key = key;
    return slots_[at].value;
  }

  void Clear() {
    if (size_ > 0) std::fill(slots_.begin(), slots_.end(), Slot{});
    size_ = 0;
  }

  // `take(key, value)` for each entry, in no order.
  template <typename Take>
  void ForEach(Take take) const {
    if (size_ == 0) return;
    for (const Slot& slot : slots_)
      if (slot.key != kNoKey) take(slot.key, slot.value);
  }

 private:
  static constexpr std::uint64_t kNoKey = ~std::uint64_t{0};
  static constexpr std::size_t kSlots = std::bit_ceil(2 * kMax);
  struct Slot {
    std::uint64_t key = kNoKey;
    Value value{};
  };
  // Fibonacci hashing: the keys' high bits (a month) and low bits (the
  // ids) spread over every slot.
  static std::size_t SlotOf(std::uint64_t key) {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - std::countr_zero(kSlots)));
  }

  std::vector<Slot> slots_;
  std::size_t size_ = 0;
};

}  // namespace store
