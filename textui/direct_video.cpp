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

void Store(platform::VideoBuffer& video, int offset, Cell cell) {
  if (!OnScreen(offset)) return;
  video.Set(offset / kRowStep + 1, offset % kRowStep + 1, cell);
}

Cell Load(const platform::VideoBuffer& video, int offset) {
  if (!OnScreen(offset)) return VideoBuffer::MakeCell(' ', 0);
  return video.Get(offset / kRowStep + 1, offset % kRowStep + 1);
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

}  // namespace

int CentredStart(int leftColumn, int rightColumn, int textLength) {
  return ((leftColumn + rightColumn) & 0xFF) / 2 - textLength / 2;
}

namespace quiet {

void Print(platform::Host& host, int row, int column, std::string_view text, int attribute) {
  int offset = Offset(row, column);
  for (char c : text)
    Store(host.video(), offset++, VideoBuffer::MakeCell(static_cast<unsigned char>(c), Low(attribute)));
}

void Fill(platform::Host& host, int row, int column, int height, int width, int character, int attribute) {
  Cell cell = VideoBuffer::MakeCell(Low(character), Low(attribute));
  EachCell(row, column, height, width, [&](int offset) { Store(host.video(), offset, cell); });
}

}  // namespace quiet

void PrintAt(platform::Host& host, int row, int column, std::string_view text, int attribute) {
  if (text.empty()) return;
  quiet::Print(host, row, column, text, attribute);
  host.display().Changed();
}

void PrintCentredAt(platform::Host& host, int row, int leftColumn, int rightColumn, std::string_view text,
                    int attribute) {
  PrintAt(host, row, CentredStart(leftColumn, rightColumn, static_cast<int>(text.size())), text, attribute);
}

void FillArea(platform::Host& host, int row, int column, int height, int width, int character, int attribute) {
  quiet::Fill(host, row, column, height, width, character, attribute);
  host.display().Changed();
}

void PaintAttribute(platform::Host& host, int row, int column, int height, int width, int attribute) {
  EachCell(row, column, height, width, [&](int offset) {
    if (OnScreen(offset))
      Store(host.video(), offset,
            VideoBuffer::MakeCell(VideoBuffer::CharacterOf(Load(host.video(), offset)), Low(attribute)));
  });
  host.display().Changed();
}

void SaveArea(platform::Host& host, int row, int column, int height, int width, Cell* buffer) {
  EachCell(row, column, height, width, [&](int offset) { *buffer++ = Load(host.video(), offset); });
}

void RestoreArea(platform::Host& host, int row, int column, int height, int width, const Cell* buffer) {
  EachCell(row, column, height, width, [&](int offset) { Store(host.video(), offset, *buffer++); });
  host.display().Changed();
}

}  // namespace textui
