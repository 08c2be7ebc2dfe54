/*
 * Prints the outcome's on-screen lines in stored order, telling the display of a change after
 * each.
 */
#include "textui/end_lines.h"

namespace textui {

void ShowEndLines(platform::Console& lastWriter, platform::Display& display, const core::RunOutcome& outcome) {
  for (const core::EndLine& line : outcome.lines) {
    if (!line.onScreen) continue;
    lastWriter.WriteLine(line.text);
    display.Changed();
  }
}

}  // namespace textui
