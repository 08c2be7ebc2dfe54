#include "textui/direct_video.h"

#include "platform/host.h"

namespace textui {
namespace {

using platform::VideoBuffer;

constexpr int kCells = platform::kScreenRows * platform::kScreenColumns;
// Successive rows of a rectangle are always 80 cells apart.
constexpr int kRowStep = platform::kScreenColumns;

// The offset of (row, column) from the top-left cell, computed once a call.
int Offset(int row, int column) { return (row - 1) * kRowStep + (column - 1); }

bool OnScreen(int offset) { return offset >= 0 && offset < kCells; }

void Store(int offset, Cell cell) {
  if (!OnScreen(offset)) return;
  platform::TheHost().video().Set(offset / kRowStep + 1, offset % kRowStep + 1, cell);
}

Cell Load(int offset) {
  if (!OnScreen(offset)) return VideoBuffer::MakeCell(' ', 0);
  return platform::TheHost().video().Get(offset / kRowStep + 1, offset % kRowStep + 1);
}

unsigned char Low(int value) { return static_cast<unsigned char>(value & 0xFF); }

// Visits every cell of a rectangle, row by row; a height or width below 1
// visits nothing.
template <typename Visit>
void EachCell(int row, int column, int height, int width, Visit visit) {
  int rowStart = Offset(row, column);
  for (int r = 0; r < height; ++r, rowStart += kRowStep)
    for (int c = 0; c < width; ++c) visit(rowStart + c);
}

void Changed() { platform::TheHost().display().Changed(); }

}  // namespace

int CentredStart(int leftColumn, int rightColumn, int textLength) {
  return ((leftColumn + rightColumn) & 0xFF) / 2 - textLength / 2;
}

namespace quiet {

void Print(int row, int column, std::string_view text, int attribute) {
  int offset = Offset(row, column);
  for (char c : text) Store(offset++, VideoBuffer::MakeCell(static_cast<unsigned char>(c), Low(attribute)));
}

void Fill(int row, int column, int height, int width, int character, int attribute) {
  Cell cell = VideoBuffer::MakeCell(Low(character), Low(attribute));
  EachCell(row, column, height, width, [&](int offset) { Store(offset, cell); });
}

}  // namespace quiet

void PrintAt(int row, int column, std::string_view text, int attribute) {
  if (text.empty()) return;
  quiet::Print(row, column, text, attribute);
  Changed();
}

void PrintCentredAt(int row, int leftColumn, int rightColumn, std::string_view text, int attribute) {
  PrintAt(row, CentredStart(leftColumn, rightColumn, static_cast<int>(text.size())), text, attribute);
}

void FillArea(int row, int column, int height, int width, int character, int attribute) {
  quiet::Fill(row, column, height, width, character, attribute);
  Changed();
}

void PaintAttribute(int row, int column, int height, int width, int attribute) {
  EachCell(row, column, height, width, [&](int offset) {
    if (OnScreen(offset))
      Store(offset, VideoBuffer::MakeCell(VideoBuffer::CharacterOf(Load(offset)), Low(attribute)));
  });
  Changed();
}

void SaveArea(int row, int column, int height, int width, Cell* buffer) {
  EachCell(row, column, height, width, [&](int offset) { *buffer++ = Load(offset); });
}

void RestoreArea(int row, int column, int height, int width, const Cell* buffer) {
  EachCell(row, column, height, width, [&](int offset) { Store(offset, *buffer++); });
  Changed();
}

}  // namespace textui
