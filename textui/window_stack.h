#pragma once
#include <string_view>

namespace textui {

// foreground + 16 x background, plus 112 when the foreground is above 15
// (foreground 16 to 31: the colour foreground - 16, blinking).
int COLATTR(int foreground, int background);

// Frame styles 1 to 5; any other value draws a blank box without border.
// Shadow side 1 = left, 2 = right, other = none; grow 1 = the box grows
// out of its centre.
void WOPEN(int top, int left, int height, int width, int attr, int frame, int shadow, int grow);
void WBOX(int top, int left, int height, int width, int attr, int frame);
// Restores what the top window covered; with none open, says so on the
// console.
void WCLOSE();

// These act on the top window; offsets count from its top-left border cell.
void WTITLE(int position, std::string_view text);
void WCLEAR();
void WPRINT(int rowOffset, int columnOffset, std::string_view text);
void WPRINTC(int rowOffset, std::string_view text);
void WLOCATE(int rowOffset, int columnOffset);

}  // namespace textui
