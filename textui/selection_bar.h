#pragma once
#include <optional>
#include <span>
#include <string_view>

#include "core/status.h"
#include "platform/host.h"
#include "platform/key.h"

namespace textui {

struct WindowStack;

struct MenuOptions {
  std::span<const std::string_view> items;  // item 1 first
  int start = 1;                            // the item the bar starts on, 1 to the number of items
};

struct WindowRecord;

// The highlight bar of a vertical menu as a value: the item it is on, what
// a key does to it, and its drawing in the menu's window. Keys in, a
// choice and a screen out, with no program running.
class SelectionBar {
 public:
  // `items` counted from 1; the bar starts on `start`.
  SelectionBar(int items, int start) : items_(items), item_(start) {}
  int Item() const { return item_; }
  // Moves the bar as the key map says, round from either end. Enter
  // chooses the item under the bar, Esc the last item; any other key
  // chooses nothing.
  std::optional<int> OnKey(platform::Key key);
  // The bar's row of the window's interior in the highlight colours, or
  // back in the window's own.
  void Draw(platform::Host& host, const WindowRecord& window, bool highlighted) const;

 private:
  int items_;
  int item_;
};

// Turns the top window into a vertical menu of the items and lets the user
// move the highlight bar until Enter (the highlighted item) or Esc (the last
// item). Returns the item chosen, counted from 1, or the failure of the
// wait for a key.
core::Result<int> ChooseFromMenu(const WindowStack& stack, const MenuOptions& options);

}  // namespace textui
