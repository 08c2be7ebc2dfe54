#pragma once
#include "core/status.h"
#include "store/data_folder.h"
#include "store/run_data.h"

namespace menu {

// How the menu ends: the sysop quit (the exit screen is shown), or chose to
// run the statistics now.
enum class MenuResult { kQuit, kRunNow };

// The interactive menu of /M: draws the whole menu screen (the stippled
// background, the menu window and its title) and runs `MenuLoop`, whose bar
// starts on item 1. `folder` is released while the menu runs; the actions
// that change it hold it for their change.
core::Result<MenuResult> MenuStart(store::RunData& run, store::DataFolder& folder);

// The selection loop over the open menu window: every action comes back
// here with the bar on the item that was chosen, until one ends the menu.
// The bar starts on `startItem`. What ends the program instead (a signal,
// a keyboard that is gone, a failure) is the status.
core::Result<MenuResult> MenuLoop(store::RunData& run, store::DataFolder& folder, int startItem = 1);

// The item "Execute this program now", where the bar comes back when the
// run's wait for the data folder was given up.
inline constexpr int kRunNowItem = 6;

// On the status line: the action whose wait for the data folder's lock was
// given up (Esc) is not done.
core::Status ShowNotDone(platform::Host& host);

}  // namespace menu
