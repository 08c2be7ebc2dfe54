#pragma once

namespace menu {

// The interactive menu of /M. Ends the program through its quit dialog or
// by handing over to the statistics run.
//
// MenuStart draws the whole menu screen (the stippled background, the menu
// window and its title) and enters MenuLoop, whose bar starts on item 1.
[[noreturn]] void MenuStart();

// The selection loop over the open menu window: every action comes back
// here with the bar on the item that was chosen.
[[noreturn]] void MenuLoop();

}  // namespace menu
