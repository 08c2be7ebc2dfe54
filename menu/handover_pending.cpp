// The menu is still to come: start-up ends here for now.
#include "core/error_trap.h"
#include "menu/main_menu.h"

namespace menu {

void MenuStart() { core::EndProgram(core::exit_status::kDone); }

}  // namespace menu
