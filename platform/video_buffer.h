#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace platform {

constexpr int kScreenRows = 25;
constexpr int kScreenColumns = 80;

// The 80 x 25 text screen as the PC held it: one 16-bit cell per position,
// the code page 437 character in the low byte and the attribute (bits 0-3
// foreground, 4-6 background, 7 blink) in the high byte. Rows and columns
// count from 1. Everything that draws writes here; a presenter shows it.
class VideoBuffer {
 public:
  using Cell = std::uint16_t;

  static constexpr Cell MakeCell(unsigned char character, unsigned char attribute) {
    return static_cast<Cell>(character | (attribute << 8));
  }
  static constexpr unsigned char CharacterOf(Cell cell) { return static_cast<unsigned char>(cell & 0xFF); }
  static constexpr unsigned char AttributeOf(Cell cell) { return static_cast<unsigned char>(cell >> 8); }

  VideoBuffer() { Clear(MakeCell(' ', 7)); }

  Cell Get(int row, int column) const { return cells_[Index(row, column)]; }
  void Set(int row, int column, Cell cell) { cells_[Index(row, column)] = cell; }
  // Bytes as characters in one attribute along a row from (row, column); the
  // run is cut at the row's end.
  void SetRun(int row, int column, const char* bytes, std::size_t count, unsigned char attribute) {
    int first = Index(row, column);
    std::size_t room = static_cast<std::size_t>(kScreenColumns - (first % kScreenColumns));
    Cell high = static_cast<Cell>(attribute << 8);
    for (std::size_t i = 0; i < count && i < room; ++i)
      cells_[first + i] = static_cast<Cell>(high | static_cast<unsigned char>(bytes[i]));
  }
  // The same in one pass that also looks at each byte: storing stops before
  // the first byte for which `stop` is true. Returns how many were stored.
  template <typename Stop>
  std::size_t SetRunUntil(int row, int column, const char* bytes, std::size_t count, unsigned char attribute,
                          Stop stop) {
    int first = Index(row, column);
    std::size_t room = static_cast<std::size_t>(kScreenColumns - (first % kScreenColumns));
    std::size_t limit = count < room ? count : room;
    Cell high = static_cast<Cell>(attribute << 8);
    Cell* cell = cells_.data() + first;
    std::size_t stored = 0;
    for (; stored < limit; ++stored) {
      unsigned char byte = static_cast<unsigned char>(bytes[stored]);
      if (stop(byte)) break;
      cell[stored] = static_cast<Cell>(high | byte);
    }
    return stored;
  }
  void Clear(Cell cell) { cells_.fill(cell); }

  const std::array<Cell, kScreenRows * kScreenColumns>& Cells() const { return cells_; }

  // Positions off the screen are clamped so that a caller's slip can never
  // write outside the buffer.
  static int Index(int row, int column) {
    if (row < 1) row = 1;
    if (row > kScreenRows) row = kScreenRows;
    if (column < 1) column = 1;
    if (column > kScreenColumns) column = kScreenColumns;
    return (row - 1) * kScreenColumns + (column - 1);
  }

 private:
  std::array<Cell, kScreenRows * kScreenColumns> cells_{};
};

}  // namespace platform
