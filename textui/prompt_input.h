#pragma once
#include <string>

#include "core/status.h"
#include "platform/host.h"

namespace textui {

// Writes the prompt, "?" and a blank at the cursor, reads one line with
// echo (at most 255 characters; Backspace or Left removes the last, Esc all,
// Enter ends it with a line end) and returns the line's first item, or the
// failure of waiting for a key.
core::Result<std::string> PromptInput(platform::Host& host, const std::string& prompt);

}  // namespace textui
