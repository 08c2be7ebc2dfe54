#pragma once
#include <array>
#include <string>

#include "core/status.h"
#include "platform/host.h"
#include "platform/video_buffer.h"

// The pieces of the dialogues that run on the status line (row 23) while
// the menu window stays on screen.
namespace menu {

// ClearStatusLine; cursor to row 23, column 2; colours 14 on 1.
void BeginStatusText(platform::Host& host);
// BeginStatusText, then the text and a line end.
void ShowStatusMessage(platform::Host& host, const std::string& text);
// BeginStatusText; a beep; the text and a line end; a wait (which a signal
// cuts short: the status).
core::Status RefuseOnStatusLine(platform::Host& host, const std::string& text, int seconds);

enum class Answer { kYes, kNo, kEsc };

// Waits for "Y" or "N" in either case; every other key is ignored, and so
// is Esc unless `escapeAnswers`.
core::Result<Answer> WaitYesNo(platform::Host& host, bool escapeAnswers);

// A prompt on the status line, upper-cased by the upper-casing rule.
core::Result<std::string> PromptUserName(platform::Host& host);

// A text typed or shown on the status line may run past column 80 (a name
// may have 255 characters) and even scroll the screen. The status line's own
// cells are drawn anew by the menu loop; everything else of the screen is
// put back here as it was when the dialogue began, so the menu window and
// its background come through any input intact.
class ScreenOutsideStatusLine {
 public:
  explicit ScreenOutsideStatusLine(platform::Host& host);
  void Restore() const;

 private:
  platform::Host& host_;
  std::array<platform::VideoBuffer::Cell, platform::kScreenRows * platform::kScreenColumns> saved_;
};

}  // namespace menu
