#pragma once
#include <string>

namespace core {

// What the program will not do as it was asked, and why, in the words the
// sysop is shown ("unknown switch '/X'"): decided before anything is
// touched, and no failure of the program's (nothing is logged). A step
// that may refuse returns std::optional<Refusal>: none when it does not.
struct Refusal {
  std::string reason;
};

}  // namespace core
