#include "platform/terminal_colours.h"

namespace platform {
namespace {

// PC colour numbers 0 to 7 in ANSI SGR numbering (the PC has blue at 1 and
// red at 4, ANSI the other way round); 8 to 15 are their bright forms.
constexpr int kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

// Bit 7 blinks where the terminal can blink; where it cannot, it shows as a
// bright background if there are 16 colours (the PC's other reading of that
// bit), else it is dropped. With 8 colours a bright foreground is the bold
// form of its colour. Without colours, black on a coloured background shows
// reversed and a bright foreground bold.
std::string SgrForAttribute(int attribute, TermCaps caps) {
  const bool colours = caps.colours > 0;
  const bool sixteenColours = caps.colours >= 16;
  int foreground = attribute & 15;
  int background = (attribute >> 4) & 7;
  bool blink = attribute & 128;
  if (blink && !caps.blink && sixteenColours) background += 8;
  std::string out = "\x1b[0";
  auto add = [&out](int parameter) {
    out += ';';
    out += std::to_string(parameter);
  };
  if (colours) {
    if (!(foreground & 8))
      add(30 + kAnsiColour[foreground]);
    else if (sixteenColours)
      add(90 + kAnsiColour[foreground & 7]);
    else {
      add(1);
      add(30 + kAnsiColour[foreground & 7]);
    }
    add((background & 8 ? 100 : 40) + kAnsiColour[background & 7]);
  } else {
    if (background != 0 && (foreground & 7) == 0) add(7);
    if (foreground & 8) add(1);
  }
  if (blink && caps.blink) add(5);
  out += 'm';
  return out;
}

}  // namespace platform
