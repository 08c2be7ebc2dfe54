#pragma once
#include <string>

#include "platform/host.h"
#include "platform/key.h"

namespace core {

// Waits until a key is available and returns it.
platform::Key WaitKey(platform::Host& host);

// Writes the prompt, "?" and a blank at the cursor, reads one line with
// echo (at most 255 characters; Backspace or Left removes the last, Esc all,
// Enter ends it with a line end) and returns the line's first item.
std::string PromptInput(platform::Host& host, const std::string& prompt);

// The first item of a typed line: leading blanks, tabs and line feeds
// skipped; a quoted item runs to the next quote, any other to the first
// comma or the end, trailing blanks included.
std::string FirstItemOfLine(const std::string& line);

void PauseSeconds(platform::Host& host, int seconds);
void Beep(platform::Host& host);

}  // namespace core
