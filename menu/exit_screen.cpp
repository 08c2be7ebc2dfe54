// The screen the menu leaves behind when the sysop quits.
#include "core/interaction.h"
#include "menu/menu_actions.h"
#include "platform/host.h"
#include "textui/attributes.h"
#include "textui/direct_video.h"
#include "textui/window_stack.h"

namespace menu {
namespace {

struct ExitWindow {
  int top, left, height, width;
  int foreground, background;
  int frame;
};

// Opened in this order, shadow on the left, growing; none is closed.
constexpr ExitWindow kExitWindows[] = {
    {4, 15, 10, 30, 4, 3, 4}, {3, 36, 13, 40, 15, 2, 3}, {9, 10, 13, 40, 0, 5, 2}, {12, 42, 11, 36, 3, 4, 1},
    {3, 5, 7, 40, 0, 7, 2},   {8, 20, 7, 40, 0, 7, 2},   {17, 55, 7, 24, 0, 6, 1},
};

// The texts of a window, written once it is open: centred on a window row,
// or (column above 0) at that window column.
struct ExitText {
  int window;  // 1 to 7, as above
  int row;
  int column;  // 0: centred
  const char* text;
};

// "v1.0" and "Version 1.0" are the version the screens have always shown:
// they are kept cell for cell as the program first drew them, so it stays
// whatever the release; --version gives the package's own
// (PELTRANO_VERSION).
constexpr ExitText kExitTexts[] = {
    {5, 3, 0, "Exiting..."},
    {6, 1, 0, "Peltrano v1.0 Message Util"},
    {6, 2, 0, "Version 1.0"},
    {6, 4, 0, "A handy dandy utility for"},
    {6, 5, 0, "monitoring Echo Mail traffic."},
    {7, 1, 2, "By:"},
    {7, 3, 0, "The Peltrano project"},
    {7, 4, 0, "Free software for"},
    {7, 5, 0, "PCBoard sysops"},
};

constexpr int kSmilingFace = 1;

}  // namespace

core::Status ShowExitScreen(textui::WindowStack& windows) {
  platform::Host& host = *windows.host;
  textui::UseColours(host.console(), textui::Attr::kClearedScreen);
  host.console().ClearScreen();
  // The border colour port has no meaning on this host.
  textui::FillArea(host, 1, 1, 22, 80, kSmilingFace, textui::ColourAttribute(textui::Attr::kBackdrop));
  int number = 0;
  for (const ExitWindow& window : kExitWindows) {
    ++number;
    textui::OpenWindow(windows, {.top = window.top,
                                 .left = window.left,
                                 .height = window.height,
                                 .width = window.width,
                                 .attr = textui::ColourAttribute(window.foreground, window.background),
                                 .frame = window.frame,
                                 .shadow = textui::Shadow::kLeft,
                                 .grow = true});
    for (const ExitText& text : kExitTexts) {
      if (text.window != number) continue;
      if (text.column > 0)
        textui::PrintInWindow(windows, text.row, text.column, text.text);
      else
        textui::PrintCentredInWindow(windows, text.row, text.text);
    }
  }
  if (core::Status paused = core::PauseSeconds(host, 2); !paused.ok()) return paused;
  host.console().Locate(21, 1);
  host.console().LineEnd();
  host.display().Changed();
  return {};
}

}  // namespace menu
