#pragma once
#include <string>

#include "core/status.h"
#include "platform/host.h"
#include "platform/key.h"

namespace core {

// Waits until a key is available and returns it. A signal ends the wait
// (its interruption is the failure), and so does a keyboard that is gone
// (error 24 at location 530): waiting again would wait for ever.
Result<platform::Key> WaitKey(platform::Host& host);

// Writes the prompt, "?" and a blank at the cursor, reads one line with
// echo (at most 255 characters; Backspace or Left removes the last, Esc all,
// Enter ends it with a line end) and returns the line's first item, or the
// failure of waiting for a key.
Result<std::string> PromptInput(platform::Host& host, const std::string& prompt);

// The first item of a typed line: leading blanks, tabs and line feeds
// skipped; a quoted item runs to the next quote, any other to the first
// comma or the end, trailing blanks included.
std::string FirstItemOfLine(const std::string& line);

// A pause that a signal cuts short: its interruption is the failure.
Status PauseSeconds(platform::Host& host, int seconds);
void Beep(platform::Host& host);

}  // namespace core
