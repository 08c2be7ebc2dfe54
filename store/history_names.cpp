/*
 * Looks names up by their bytes through linear probing: Find walks from the hash's slot, Add
 * appends an unknown name and claims a free slot, and Grow places every number anew.
 */
#include "store/history_names.h"

#include <functional>

namespace store {

std::size_t HistoryNames::Hash(std::string_view name) { return std::hash<std::string_view>{}(name); }

int HistoryNames::Find(std::string_view name) const {
  if (slots_.empty()) return -1;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t slot = Hash(name) & mask;; slot = (slot + 1) & mask) {
    std::int32_t id = slots_[slot];
    // Names are never removed, so a free slot proves the name absent.
    if (id < 0) return -1;
    if ((*this)[static_cast<std::size_t>(id)] == name) return id;
  }
}

int HistoryNames::Add(std::string_view name) {
  if (int id = Find(name); id >= 0) return id;
  // At most half the slots in use, so that a probe ends soon.
  if (2 * (size() + 1) > slots_.size()) Grow();
  const int id = static_cast<int>(size());
  bytes_.append(name);
  ends_.push_back(static_cast<std::uint32_t>(bytes_.size()));
  const std::size_t mask = slots_.size() - 1;
  std::size_t slot = Hash(name) & mask;
  while (slots_[slot] >= 0) slot = (slot + 1) & mask;
  slots_[slot] = id;
  return id;
}

void HistoryNames::Grow() {
  // The size stays a power of two, which `& mask` needs to reach every slot.
  slots_.assign(slots_.empty() ? 64 : 2 * slots_.size(), -1);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t id = 0; id < size(); ++id) {
    std::size_t slot = Hash((*this)[id]) & mask;
    while (slots_[slot] >= 0) slot = (slot + 1) & mask;
    slots_[slot] = static_cast<std::int32_t>(id);
  }
}

}  // namespace store
