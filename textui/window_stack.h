#pragma once
#include <string_view>

#include "platform/host.h"

namespace textui {

struct WindowStack;

// foreground + 16 x background, plus 112 when the foreground is above 15
// (foreground 16 to 31: the colour foreground - 16, blinking).
int ColourAttribute(int foreground, int background);

enum class Shadow { kNone, kLeft, kRight };

// A window's rectangle (borders included), its attribute and frame style
// (1 to 5; any other value draws a blank box without border), the side
// its shadow falls on, and whether the box grows out of its centre.
struct WindowOptions {
  int top = 0;
  int left = 0;
  int height = 0;
  int width = 0;
  int attr = 0;
  int frame = 0;
  Shadow shadow = Shadow::kNone;
  bool grow = false;
};

// Saves what the window and its shadow will cover, then draws them (the
// box growing out of its centre, when asked) as the new top window. A 30th
// open window, or one whose cells do not fit in the 16001 saved, is a fault
// of the program (core::ProgramFault), never a write beyond the tables.
void OpenWindow(WindowStack& stack, const WindowOptions& window);
// The box alone, saving nothing; one no more than 2 cells high or wide
// draws nothing.
void DrawBox(platform::Host& host, int top, int left, int height, int width, int attr, int frame);
// Restores what the top window covered; with none open, says so on the
// console.
void CloseWindow(WindowStack& stack);

// These act on the top window; offsets count from its top-left border cell.
void DrawTitle(const WindowStack& stack, int position, std::string_view text);
void ClearWindow(const WindowStack& stack);
void PrintInWindow(const WindowStack& stack, int rowOffset, int columnOffset, std::string_view text);
void PrintCentredInWindow(const WindowStack& stack, int rowOffset, std::string_view text);
void LocateInWindow(const WindowStack& stack, int rowOffset, int columnOffset);
// Draws the top window's bottom border afresh, so that a title written
// there does not stand beside the rest of an earlier text.
void RedrawBottomBorder(const WindowStack& stack);

}  // namespace textui
