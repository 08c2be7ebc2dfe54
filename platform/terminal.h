#pragma once
#include "platform/host.h"

namespace platform {

// True when standard input and output are both terminals.
bool RunningInTerminal();

// Services for a person at a terminal: the cell buffer shown with ncursesw,
// keys from the terminal, real pauses and the terminal bell.
HostServices TerminalServices();

}  // namespace platform
