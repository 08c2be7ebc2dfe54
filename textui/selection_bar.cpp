#include "textui/selection_bar.h"

#include <array>
#include <string>

#include "core/interaction.h"
#include "textui/direct_video.h"
#include "textui/window_stack.h"
#include "textui/window_state.h"

namespace textui {
namespace {

enum class Move { Previous, Next, Choose, LastItem };

struct KeyAction {
  char key;
  Move move;
};

// Keys after reduction: an extended key stands for its scan code, so the
// Up arrow is "H", Left "K", Right "M", Down "P".
constexpr std::array<KeyAction, 12> kKeyMap{{
    {'H', Move::Previous},   // Up arrow; a typed capital H
    {'K', Move::Previous},   // Left arrow; a typed capital K
    {'-', Move::Previous},
    {'8', Move::Previous},
    {'4', Move::Previous},
    {'P', Move::Next},       // Down arrow; a typed capital P
    {'M', Move::Next},       // Right arrow; a typed capital M
    {'+', Move::Next},
    {'2', Move::Next},
    {'6', Move::Next},
    {13, Move::Choose},      // Enter
    {27, Move::LastItem},    // Esc
}};

const KeyAction* ActionFor(char key) {
  for (const KeyAction& action : kKeyMap)
    if (action.key == key) return &action;
  return nullptr;
}

char ReducedKey() {
  std::string key = core::WaitKey();
  return key.size() == 2 && key[0] == '\0' ? key[1] : key[0];
}

}  // namespace

void WMENU() {
  WindowState& s = Win();
  const WindowRecord& w = s.WinStack[s.WinDepth];
  const int n = s.MenuCount;
  const int highlight = COLATTR(0, 7);
  for (int i = 1; i <= n; ++i) {
    const std::string item = i < static_cast<int>(s.MenuItems.size()) ? s.MenuItems[i] : "";
    QPRINTC(w.top + i, w.left, w.left + w.width, item, w.attr);
  }
  if (s.MenuChoice == 0) s.MenuChoice = s.MenuDefault == 0 ? 1 : s.MenuDefault;
  for (bool done = false; !done;) {
    QATTR(w.top + s.MenuChoice, w.left + 1, 1, w.width - 2, highlight);
    char key = ReducedKey();
    QATTR(w.top + s.MenuChoice, w.left + 1, 1, w.width - 2, w.attr);
    if (const KeyAction* action = ActionFor(key)) {
      switch (action->move) {
        case Move::Previous: --s.MenuChoice; break;
        case Move::Next: ++s.MenuChoice; break;
        case Move::Choose: done = true; break;
        case Move::LastItem: s.MenuChoice = n; done = true; break;
      }
    }
    if (s.MenuChoice > n) s.MenuChoice = 1;
    if (s.MenuChoice < 1) s.MenuChoice = n;
  }
}

}  // namespace textui
