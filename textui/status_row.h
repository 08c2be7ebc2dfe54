#pragma once

namespace textui {

// The screen row of the status line, where the program shows what it is
// doing and asks its short questions.
constexpr int kStatusRow = 23;

}  // namespace textui
