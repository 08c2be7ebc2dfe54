#pragma once
#include "core/data_folder_lock.h"
#include "platform/host.h"

namespace menu {

// How a run shows that it waits for the data folder's lock: in a terminal
// on the status line, counting the seconds; without one, one line on
// standard error (cron mails it with the run's output).
core::LockWaitDisplay LockWaitOnStatusLine(platform::Host& host);

// In the menu, Esc gives up the wait (the action is not done); other keys
// typed meanwhile are dropped, as typed to a busy screen.
core::LockWaitGiveUp EscGivesUpTheWait(platform::Host& host);

}  // namespace menu
