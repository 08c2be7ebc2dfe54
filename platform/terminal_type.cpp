#include "platform/terminal_type.h"

#include <unistd.h>

#include <cstdlib>

#include "platform/curses_wide.h"
// term.h defines a macro for every capability name: it stays in this file.
#include <ncursesw/term.h>

namespace platform {

std::string TerminalTypeProblem() {
  const char* type = std::getenv("TERM");
  if (!type || !*type) return "TERM is not set";
  std::string named = std::string("the terminal type '") + type + "'";
  TERMINAL* previous = cur_term;
  int status = 0;
  if (setupterm(type, STDOUT_FILENO, &status) != OK) {
    set_curterm(previous);
    return named + (status == 1 ? " is a hard-copy terminal" : " is not known here");
  }
  const char* move = tigetstr(const_cast<char*>("cup"));
  // terminfo says "not a string capability" with (char*)-1.
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  bool canMove = move != nullptr && move != reinterpret_cast<const char*>(-1) && *move != '\0';
  del_curterm(cur_term);
  set_curterm(previous);
  if (!canMove) return named + " cannot move the cursor";
  return {};
}

}  // namespace platform
