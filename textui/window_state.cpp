#include "textui/window_state.h"

namespace textui {

WindowState& Win() {
  static WindowState state;
  return state;
}

void ResetWindowState() { Win() = WindowState(); }

void CreateWindowStack() {
  WindowState& w = Win();
  w.WinStack = {};
  w.WinDepth = 0;
  w.SaveBuffer.assign(kSaveBufferCells, 0);
}

}  // namespace textui
