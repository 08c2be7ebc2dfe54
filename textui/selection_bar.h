#pragma once
#include <span>
#include <string_view>

namespace textui {

struct WindowStack;

struct MenuOptions {
  std::span<const std::string_view> items;  // item 1 first
  int start = 1;                            // the item the bar starts on, 1 to the number of items
};

// Turns the top window into a vertical menu of the items and lets the user
// move the highlight bar until Enter (the highlighted item) or Esc (the last
// item). Returns the item chosen, counted from 1.
int ChooseFromMenu(const WindowStack& stack, const MenuOptions& options);  // WMENU

}  // namespace textui
