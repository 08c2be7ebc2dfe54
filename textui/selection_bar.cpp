#include "textui/selection_bar.h"

#include <array>

#include "core/interaction.h"
#include "textui/attributes.h"
#include "textui/direct_video.h"
#include "textui/window_stack.h"
#include "textui/window_state.h"

namespace textui {
namespace {

using platform::Key;

enum class Move { Previous, Next, Choose, LastItem };

struct KeyAction {
  unsigned char key;
  Move move;
};

// Keys after reduction to one byte: an extended key stands for its scan
// code, a plain key for its character, so the Up arrow (scan code 72) and a
// typed capital H (character 72) move alike.
constexpr std::array<KeyAction, 12> kKeyMap{{
    {Key::kUp.scanCode, Move::Previous},    // also a typed "H"
    {Key::kLeft.scanCode, Move::Previous},  // also a typed "K"
    {'-', Move::Previous},
    {'8', Move::Previous},
    {'4', Move::Previous},
    {Key::kDown.scanCode, Move::Next},   // also a typed "P"
    {Key::kRight.scanCode, Move::Next},  // also a typed "M"
    {'+', Move::Next},
    {'2', Move::Next},
    {'6', Move::Next},
    {Key::kEnter.character, Move::Choose},
    {Key::kEsc.character, Move::LastItem},
}};

unsigned char Reduced(Key key) { return key.extended() ? key.scanCode : key.character; }

const KeyAction* ActionFor(Key key) {
  for (const KeyAction& action : kKeyMap)
    if (action.key == Reduced(key)) return &action;
  return nullptr;
}

}  // namespace

std::optional<int> SelectionBar::OnKey(Key key) {
  const KeyAction* action = ActionFor(key);
  if (!action) return std::nullopt;
  switch (action->move) {
    case Move::Previous: item_ = item_ == 1 ? items_ : item_ - 1; break;
    case Move::Next: item_ = item_ == items_ ? 1 : item_ + 1; break;
    case Move::Choose: return item_;
    case Move::LastItem: item_ = items_; return item_;
  }
  return std::nullopt;
}

void SelectionBar::Draw(platform::Host& host, const WindowRecord& w, bool highlighted) const {
  PaintAttribute(host, w.top + item_, w.left + 1, 1, w.width - 2,
                 highlighted ? ColourAttribute(Attr::kHighlightBar) : w.attr);
}

core::Result<int> ChooseFromMenu(const WindowStack& s, const MenuOptions& options) {
  const WindowRecord& w = s.windows[s.depth];
  platform::Host& host = *s.host;
  const int n = static_cast<int>(options.items.size());
  for (int i = 1; i <= n; ++i) PrintCentredAt(host, w.top + i, w.left, w.left + w.width, options.items[i - 1], w.attr);
  SelectionBar bar(n, options.start);
  for (;;) {
    bar.Draw(host, w, true);
    core::Result<Key> key = core::WaitKey(host);
    if (!key.ok()) return key.status();
    bar.Draw(host, w, false);
    if (std::optional<int> chosen = bar.OnKey(*key)) return *chosen;
  }
}

}  // namespace textui
