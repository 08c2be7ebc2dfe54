/*
 * Empties the stack and zeroes every saveStart, so the first window saves from cell 0.
 */
#include "textui/window_state.h"

namespace textui {

void CreateWindowStack(WindowStack& stack, platform::Host& host) {
  stack.host = &host;
  stack.windows = {};
  stack.depth = 0;
  stack.saveBuffer.assign(kSaveBufferCells, 0);
}

}  // namespace textui
