// Until the terminal presenter exists, a terminal run behaves as headless.
#include <unistd.h>

#include "platform/terminal.h"

namespace platform {

bool RunningInTerminal() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

HostServices TerminalServices() { return HeadlessServices(); }

}  // namespace platform
