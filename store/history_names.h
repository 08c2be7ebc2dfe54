#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace store {

// The names of a history (users and conferences), each once, numbered
// from 0 in the order they were first met: their bytes one after another
// in one text, where each ends, and a flat table open to probing of their
// numbers by hash. A name takes its bytes and 12 more, where a string and
// a hash table's node took 200 and more, so that a planted history of
// half a million names cannot take the memory of its size.
class HistoryNames {
 public:
  std::size_t size() const { return ends_.size(); }
  std::size_t bytes() const { return bytes_.size(); }
  std::string_view operator[](std::size_t id) const {
    std::size_t begin = id == 0 ? 0 : ends_[id - 1];
    return std::string_view(bytes_).substr(begin, ends_[id] - begin);
  }
  // The number of `name`, or -1.
  int Find(std::string_view name) const;
  // The same, the name added when it is new.
  int Add(std::string_view name);

 private:
  static std::size_t Hash(std::string_view name);
  void Grow();

  std::string bytes_;
  std::vector<std::uint32_t> ends_;
  std::vector<std::int32_t> slots_;  // a name's number, or -1; a power of two of them
};

}  // namespace store
