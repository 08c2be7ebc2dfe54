#pragma once
#include <string>

namespace platform {

// What the terminal can show of the PC's colours: 16, 8 or no colours
// (0), and whether it can blink.
struct TermCaps {
  int colours = 0;
  bool blink = false;
};

// The cell attribute byte (foreground in bits 0-3, background in bits 4-6,
// blink in bit 7) as an SGR sequence that starts from the default colours.
std::string SgrForAttribute(int attribute, TermCaps caps);

}  // namespace platform
