#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "platform/host.h"
#include "textui/window_stack.h"

namespace textui {

// One open window: how it was opened, and where its saved background
// starts in saveBuffer.
struct WindowRecord : WindowOptions {
  int saveStart = 0;
};

// The open windows, in the order they were opened, and what each covers;
// owned by the run and handed to every window routine, with the host
// whose screen they are drawn on.
struct WindowStack {
  platform::Host* host = nullptr;
  std::array<WindowRecord, 31> windows{};  // slots 0 to 30; slot k holds the k-th open window
  int depth = 0;
  std::vector<std::uint16_t> saveBuffer;  // 16001 cells once created
};

constexpr int kSaveBufferCells = 16001;

// Start-up: the stack with no window open on the host's screen and
// saveBuffer of 16001 cells.
void CreateWindowStack(WindowStack& stack, platform::Host& host);

}  // namespace textui
