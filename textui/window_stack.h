#pragma once
#include <string_view>

#include "platform/host.h"

namespace textui {

struct WindowStack;

// foreground + 16 x background, plus 112 when the foreground is above 15
// (foreground 16 to 31: the colour foreground - 16, blinking). COLATTR of
// the old window library, as are the old names beside the routines below.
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

void OpenWindow(WindowStack& stack, const WindowOptions& window);  // WOPEN
void DrawBox(platform::Host& host, int top, int left, int height, int width, int attr, int frame);  // WBOX
// Restores what the top window covered; with none open, says so on the
// console.
void CloseWindow(WindowStack& stack);  // WCLOSE

// These act on the top window; offsets count from its top-left border cell.
void DrawTitle(const WindowStack& stack, int position, std::string_view text);  // WTITLE
void ClearWindow(const WindowStack& stack);  // WCLEAR
void PrintInWindow(const WindowStack& stack, int rowOffset, int columnOffset, std::string_view text);  // WPRINT
void PrintCentredInWindow(const WindowStack& stack, int rowOffset, std::string_view text);  // WPRINTC
void LocateInWindow(const WindowStack& stack, int rowOffset, int columnOffset);  // WLOCATE
// Draws the top window's bottom border afresh, so that a title written
// there does not stand beside the rest of an earlier text.
void RedrawBottomBorder(const WindowStack& stack);  // WBOTTOM

}  // namespace textui
