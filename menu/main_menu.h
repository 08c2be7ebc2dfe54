#pragma once

namespace menu {

// The interactive menu of /M. Ends the program through its quit dialog or
// by handing over to the statistics run.
[[noreturn]] void MenuStart();

}  // namespace menu
