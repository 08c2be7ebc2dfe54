#pragma once
#include "platform/console.h"

namespace textui {

// A foreground and a background of the sixteen colours, as a COLOR
// statement gives them (a foreground of 16 to 31 blinks in the colour 16
// below it).
struct Colours {
  int foreground;
  int background;
};

// The screen's colours by what they show: every colour the program draws
// in, in one table.
struct Attr {
  static constexpr Colours kBackdrop{0, 7};        // the stippled menu screen and the exit screen
  static constexpr Colours kHighlightBar{0, 7};    // the selection bar over a menu's item
  static constexpr Colours kMainWindow{15, 2};     // the menu's window and the run's window
  static constexpr Colours kDialog{15, 1};         // the confirmation dialogs
  static constexpr Colours kListWindow{15, 6};     // the list of user names
  static constexpr Colours kStatus{15, 1};         // the status line, cleared, and its plain texts
  static constexpr Colours kStatusMessage{14, 1};  // the menu's messages and questions on the status line
  static constexpr Colours kRunBackdrop{0, 9};     // behind the run's window
  static constexpr Colours kRunLabel{13, 9};       // the run's status line: labels and progress
  static constexpr Colours kRunSeparator{15, 9};   // the run's status line: the bars between its parts
  static constexpr Colours kRunValue{14, 9};       // the run's status line: the caller and the user file
  static constexpr Colours kClearedScreen{15, 1};  // the screen cleared for the exit screen and the DOS shell
  static constexpr Colours kShellBanner{14, 1};    // the DOS shell's two lines
};

// The cell attribute of the colours (as ColourAttribute of two numbers).
int ColourAttribute(Colours colours);

// The console's colours for what it writes next.
inline void UseColours(platform::Console& console, Colours colours) {
  console.SetColors(colours.foreground, colours.background);
}

}  // namespace textui
