#pragma once

namespace textui {

// The screen row of the status line, where the program shows what it is
// doing and asks its short questions.
constexpr int kStatusRow = 23;
// Its columns: those of the screen's border (1 and 80) are not the line's.
constexpr int kStatusFirstColumn = 2;
constexpr int kStatusLastColumn = 79;
constexpr int kStatusWidth = kStatusLastColumn - kStatusFirstColumn + 1;

}  // namespace textui
