#pragma once

namespace textui {

// Turns the top window into a vertical menu of MenuItems 1 to MenuCount and
// lets the user move the highlight bar until Enter (the highlighted item)
// or Esc (the last item). The bar starts on MenuChoice, or on MenuDefault
// (item 1 for 0) when MenuChoice is 0; the choice comes back in MenuChoice.
void WMENU();

}  // namespace textui
