#include "textui/window_state.h"

namespace textui {

WindowState& Win() {
  static WindowState state;
  return state;
}

void ResetWindowState() { Win() = WindowState(); }

void CreateWindowStack() {
  WindowState& w = Win();
  w.windows = {};
  w.depth = 0;
  w.saveBuffer.assign(kSaveBufferCells, 0);
}

}  // namespace textui
