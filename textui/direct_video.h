#pragma once
#include <cstdint>
#include <string_view>

#include "platform/host.h"

namespace textui {

// The six direct-video routines below (print, print centred, fill, paint
// the colours, save and restore a rectangle): the only way the window
// library touches the 80 x 25 cell buffer (that of the host given).
// None of them moves the text cursor or interprets control characters;
// every byte of a text shows as its glyph. Rows and columns count from 1. A
// cell of a buffer holds the character in its low byte and the attribute in
// its high byte; a rectangle occupies height x width consecutive cells, top
// row first, each row from left to right.
//
// Cells are addressed as on the PC, by offset from the top-left corner with
// 80 cells a row: a text that runs past column 80 goes on in column 1 of
// the next row, and a cell beyond the last row is not written (nor read).
using Cell = std::uint16_t;

void PrintAt(platform::Host& host, int row, int column, std::string_view text, int attribute);
void PrintCentredAt(platform::Host& host, int row, int leftColumn, int rightColumn, std::string_view text,
                    int attribute);
void FillArea(platform::Host& host, int row, int column, int height, int width, int character, int attribute);
void PaintAttribute(platform::Host& host, int row, int column, int height, int width, int attribute);
void SaveArea(platform::Host& host, int row, int column, int height, int width, Cell* buffer);
void RestoreArea(platform::Host& host, int row, int column, int height, int width, const Cell* buffer);

// The start column of PrintCentredAt: the two columns added as 8-bit
// values, both halvings truncating.
int CentredStart(int leftColumn, int rightColumn, int textLength);

// The same routines without telling the display, for composite drawings
// (a box, a frame of the growing animation) that announce themselves once.
namespace quiet {
void Print(platform::Host& host, int row, int column, std::string_view text, int attribute);
void Fill(platform::Host& host, int row, int column, int height, int width, int character, int attribute);
}  // namespace quiet

}  // namespace textui
