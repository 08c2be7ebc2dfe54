#pragma once
#include "core/status.h"
#include "platform/host.h"
#include "stats/run_settings.h"
#include "store/data_folder.h"
#include "textui/window_state.h"

namespace menu {

// How the menu ends: the sysop quit (the exit screen is shown), or chose to
// run the statistics now.
enum class MenuResult { kQuit, kRunNow };

// What the menu works with: the host, the windows on its screen, the
// settings the plan fixed, and the data folder with its tables, released
// while the menu runs (the actions that change it hold it for their
// change).
struct Session {
  platform::Host& host;
  textui::WindowStack& windows;
  const stats::RunSettings& settings;
  store::DataFolder& folder;
};

// The interactive menu of /M: draws the whole menu screen (the stippled
// background, the menu window and its title) and runs `MenuLoop`, whose bar
// starts on item 1.
core::Result<MenuResult> MenuStart(Session& session);

// The selection loop over the open menu window: every action comes back
// here with the bar on the item that was chosen, until one ends the menu.
// The bar starts on `startItem`. What ends the program instead (a signal,
// a keyboard that is gone, a failure) is the status.
core::Result<MenuResult> MenuLoop(Session& session, int startItem = 1);

// The item "Execute this program now", where the bar comes back when the
// run's wait for the data folder was given up.
inline constexpr int kRunNowItem = 6;

// On the status line: the action whose wait for the data folder's lock was
// given up (Esc) is not done.
core::Status ShowNotDone(platform::Host& host);

}  // namespace menu
