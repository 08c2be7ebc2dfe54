#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/terminal_colours.h"
#include "platform/video_buffer.h"

namespace platform {

// Shows the host's cell buffer in the terminal: ncursesw sets the terminal
// up (full-screen mode, keys) and puts it back, and the changed cells are
// sent as plain cursor moves, colours and UTF-8 glyphs. Nothing
// happens to the terminal until something has to be shown: a program that
// ends at once (help screen, usage line) never enters full-screen mode.
// Changed() costs a counter and now and then a reading of the coarse clock;
// the screen is presented at most about 60 times a second, and then only
// the cells that differ from what the terminal already shows are sent.
class TerminalDisplay : public Display {
 public:
  // Frames are timed on `clock`.
  explicit TerminalDisplay(Clock& clock) : clock_(clock) {}
  ~TerminalDisplay() override;
  TerminalDisplay(const TerminalDisplay&) = delete;
  TerminalDisplay& operator=(const TerminalDisplay&) = delete;

  bool Interactive() const override { return true; }
  // A frame is due at most every 16.7 ms: 64 lines of a caller log are
  // read in a few microseconds.
  int ChangesPerNotice() const override { return 64; }
  std::string TerminalProblem() const override;
  void Changed() override;
  void Flush() override;
  void Shutdown() override;
  void Suspend() override;
  void Resume() override;

  // For the key source: full-screen mode is on and keys can be read.
  bool Active() const { return active_; }
  // The "too small" message is showing instead of the screen.
  bool TooSmall() const { return tooSmall_; }
  // The terminal changed its size: draw everything anew.
  void Resized();

 private:
  bool Start();
  void Present();
  void PresentTooSmall();
  static std::string MoveTo(int row, int column);
  void WriteFinalScreen() const;
  void HandOverScreen() const;
  // One screen row as the terminal shows it, its colours from the row's first cell on.
  void AppendRow(std::string& out, int row) const;

  bool started_ = false;  // Start() was tried (it is tried once)
  bool active_ = false;   // full-screen mode is on
  bool suspended_ = false;
  bool pending_ = false;  // cells changed since the last presentation
  bool redrawAll_ = true;
  bool tooSmall_ = false;
  int changesUnchecked_ = 0;
  Clock& clock_;
  std::int64_t firstChange_ = -1;  // steady microseconds; -1 before the first change
  std::int64_t lastPresent_ = 0;

  // What the terminal shows; a cell that differs from the buffer is sent.
  std::array<VideoBuffer::Cell, kScreenRows * kScreenColumns> shown_{};
  int shownAttribute_ = -1;  // the terminal's current colours, -1 unknown
  bool shownCursorVisible_ = false;
  bool cursorStateSent_ = false;

  // Terminal capabilities, read once at start.
  TermCaps caps_;
  bool alternateScreen_ = false;
};

}  // namespace platform
