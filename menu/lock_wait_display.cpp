#include "menu/lock_wait_display.h"

#include <optional>
#include <string>

#include "platform/host.h"
#include "textui/attributes.h"
#include "textui/status_line.h"

namespace menu {

core::LockWaitDisplay LockWaitOnStatusLine(platform::Host& host) {
  return [&host](int secondsWaited) {
    if (!host.display().Interactive()) {
      if (secondsWaited == 0)
        host.output().Err("peltrano: another Peltrano is working in " + core::DataFolderName(host.files()) +
                          "; waiting up to " + std::to_string(core::kLockWaitSeconds) + " seconds ..\n");
      return;
    }
    textui::ClearStatusLine(host.console());
    if (secondsWaited < 0) return;  // the wait is over: the line is the next step's again
    host.console().Locate(textui::kStatusRow, textui::kStatusFirstColumn);
    textui::UseColours(host.console(), textui::Attr::kStatus);
    host.console().Write("Another Peltrano is working in this folder; waiting .. " + std::to_string(secondsWaited) +
                         " of " + std::to_string(core::kLockWaitSeconds) + " seconds");
    host.display().Changed();
    host.display().Flush();
  };
}

core::LockWaitGiveUp EscGivesUpTheWait(platform::Host& host) {
  return [&host] {
    if (!host.display().Interactive()) return false;
    while (host.keys().KeyWaiting()) {
      std::optional<platform::Key> key = host.keys().ReadKey();
      if (key && *key == platform::Key::kEsc) return true;
    }
    return false;
  };
}

}  // namespace menu
