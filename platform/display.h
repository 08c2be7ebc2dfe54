#pragma once
#include <optional>
#include <string>

#include "platform/key.h"

namespace platform {

class VideoBuffer;
class Console;

// Drawing that a long loop keeps back until it will be seen: the loop keeps
// the console (cursor, colours) up to date at once and only the cells wait.
// CatchUp() stores them as the drawing would have, and leaves the console as
// it was.
class DeferredDrawing {
 public:
  virtual ~DeferredDrawing() = default;
  virtual void CatchUp() = 0;
};

// Shows the cell buffer somewhere: a terminal, nowhere (headless), or a
// recorder in tests. Drawing code never waits for it: Changed() is cheap and
// presents at a bounded rate; Flush() presents now and is called before the
// program waits for a key or pauses. Drawing kept back is brought up to
// date before every presentation.
class Display {
 public:
  virtual ~Display() = default;
  // The cells and the cursor it shows; the host hands over its own.
  void ShowFrom(const VideoBuffer& video, const Console& console) {
    video_ = &video;
    console_ = &console;
  }
  // The drawing kept back while it is set (one at a time; null to end it).
  void SetDeferred(DeferredDrawing* deferred) { deferred_ = deferred; }
  // Called before a presentation, and by any drawing that must not be
  // overtaken by what is kept back.
  void CatchUp() {
    if (deferred_) deferred_->CatchUp();
  }
  virtual bool Interactive() const = 0;  // a person is looking at a terminal
  // A loop that changes the screen millions of times a second (the scan
  // of a caller log) tells the display of every this many changes only.
  virtual int ChangesPerNotice() const { return 1; }
  // Why this terminal cannot be driven (TERM not set, an unknown type, one
  // that cannot move its cursor), or empty when it can.
  virtual std::string TerminalProblem() const { return {}; }
  virtual void Changed() {}
  virtual void Flush() {}
  // Called once on the way out: the last screen stays visible and the
  // terminal is back in its normal mode.
  virtual void Shutdown() {}
  // The program is about to hand the terminal to another program (the
  // shell) and takes it back afterwards.
  virtual void Suspend() {}
  virtual void Resume() {}

 protected:
  const VideoBuffer& Video() const { return *video_; }
  const Console& Cursor() const { return *console_; }

 private:
  const VideoBuffer* video_ = nullptr;
  const Console* console_ = nullptr;
  DeferredDrawing* deferred_ = nullptr;
};

// Standard output is no terminal (cron, a pipe): nothing is drawn.
class HeadlessDisplay : public Display {
 public:
  bool Interactive() const override { return false; }
};

// Keys as DOS delivered them (see Key).
class KeySource {
 public:
  virtual ~KeySource() = default;
  virtual bool KeyWaiting() = 0;
  // Blocks until a key arrives. No key means there is no keyboard
  // (headless), so the caller cannot wait for one.
  virtual std::optional<Key> ReadKey() = 0;
};

class NoKeyboard : public KeySource {
 public:
  bool KeyWaiting() override { return false; }
  std::optional<Key> ReadKey() override { return std::nullopt; }
};

// Where the lines that end the program go (standard output and error).
class TextOutput {
 public:
  virtual ~TextOutput() = default;
  virtual void Out(const std::string& text) = 0;
  virtual void Err(const std::string& text) = 0;
  // Bytes for standard output as they are (an export of the report, UTF-8
  // already): 0, or the error number of a write that failed.
  virtual int Export(const std::string& bytes) {
    Out(bytes);
    return 0;
  }
};

}  // namespace platform
