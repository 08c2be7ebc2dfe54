#pragma once
#include <string>

namespace platform {

// Why the terminal named by TERM cannot be driven full-screen: TERM not
// set, a type the terminfo database does not know, a hard-copy or generic
// one, or one that cannot move its cursor. Empty when it can. Reads the
// description only; the terminal itself is not touched.
std::string TerminalTypeProblem();

}  // namespace platform
