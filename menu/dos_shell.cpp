// Item 4: the sysop works in the command interpreter and comes back with EXIT.
#include "core/locations.h"
#include "core/status.h"
#include "menu/menu_actions.h"
#include "platform/host.h"
#include "textui/attributes.h"
#include "textui/window_stack.h"

namespace menu {

core::Status DropToDosShell(textui::WindowStack& windows) {
  textui::CloseWindow(windows);
  platform::Host& host = *windows.host;
  platform::Console& console = host.console();
  textui::UseColours(console, textui::Attr::kClearedScreen);
  console.ClearScreen();
  console.Locate(2, 22);
  textui::UseColours(console, textui::Attr::kShellBanner);
  // The banner's "v1.0" stays as the screens have always shown it, cell for
  // cell, whatever the release; --version gives the package's version.
  console.WriteLine("Peltrano v1.0 DOS Shell");
  textui::UseColours(console, textui::Attr::kShellBanner);
  console.Locate(4, 20);
  console.WriteLine("Type EXIT and press <Return> to go back.");
  host.display().Flush();
  host.display().Suspend();
  int result = host.shell().RunInteractiveShell();
  host.display().Resume();
  if (result != 0) return core::Failure{result, core::loc::kShell};
  // As at the start of the menu: everything drawn anew, the bar on item 1; the list is
  // not read again.
  DrawMenuScreen(windows);
  return {};
}

}  // namespace menu
