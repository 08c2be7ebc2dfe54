#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/host.h"
#include "textui/window_state.h"

namespace testsupport {

// A clock that stands still but for the program's own sleeps, which move
// its steady reading at once instead of waiting.
class FixedClock : public platform::Clock {
 public:
  std::string today = "12-22-2026";
  std::string time = "03:14:15";
  std::int64_t steadyMicroseconds = 0;
  std::string Today() override { return today; }
  std::string TimeOfDay() override { return time; }
  std::int64_t SteadyMicroseconds() override { return steadyMicroseconds; }
  void Sleep(int milliseconds) override { steadyMicroseconds += std::int64_t{milliseconds} * 1000; }
};

// A clock whose time is the milliseconds slept (`now`), with a hook at each
// sleep: a wait of a minute takes none, and a test acts at any moment of it.
class ManualTimer : public FixedClock {
 public:
  std::int64_t now = 0;
  std::function<void()> onSleep;
  std::int64_t SteadyMicroseconds() override { return now * 1000; }
  void Sleep(int milliseconds) override {
    now += milliseconds;
    if (onSleep) onSleep();
  }
};

class RecordingPauser : public platform::Pauser {
 public:
  std::vector<int> pauses;
  void PauseSeconds(int seconds) override { pauses.push_back(seconds); }
};

class CountingBell : public platform::Bell {
 public:
  int beeps = 0;
  void Beep() override { ++beeps; }
};

// Keys handed out in order. Once the script has run out there is no
// keyboard any more (no key), as when a terminal goes away: the program
// ends instead of hanging, and a menu test knows the menu waited for more.
class ScriptedKeys : public platform::KeySource {
 public:
  std::deque<platform::Key> keys;
  bool KeyWaiting() override { return !keys.empty(); }
  std::optional<platform::Key> ReadKey() override {
    if (keys.empty()) return std::nullopt;
    platform::Key key = keys.front();
    keys.pop_front();
    return key;
  }
  // Plain keys, one byte each: Type("ab\r").
  void Type(const std::string& text) {
    for (char c : text) keys.push_back(platform::Key::Plain(static_cast<unsigned char>(c)));
  }
  void Extended(int scanCode) { keys.push_back(platform::Key::Extended(static_cast<unsigned char>(scanCode))); }
};

class RecordingPrinter : public platform::Printer {
 public:
  std::vector<std::string> jobs;
  int result = 0;
  int PrintJob(const std::string& bytes) override {
    jobs.push_back(bytes);
    return result;
  }
};

class RecordingShell : public platform::Shell {
 public:
  int runs = 0;
  int result = 0;
  int RunInteractiveShell() override {
    ++runs;
    return result;
  }
};

// Counts what the program asks of the display. With `snapshots` on, it
// keeps a copy of the screen at every Changed() and Flush(), so that a test
// can follow a drawing step by step (the frames of a growing window, the
// highlight bar while a key is awaited).
class RecordingDisplay : public platform::Display {
 public:
  using Screen = std::array<platform::VideoBuffer::Cell, platform::kScreenRows * platform::kScreenColumns>;
  bool interactive = true;
  int changes = 0;
  int flushes = 0;
  int suspends = 0;
  bool snapshots = false;
  std::vector<Screen> changedScreens;
  std::vector<Screen> flushedScreens;
  // A presenter's frame at every `frameEvery`th Changed() (0: none): the
  // drawing kept back is brought up to date, and the screen kept in
  // `frames`, with the cursor.
  int frameEvery = 0;
  struct Frame {
    Screen screen;
    int row;
    int column;
  };
  std::vector<Frame> frames;
  bool Interactive() const override { return interactive; }
  void Changed() override {
    ++changes;
    if (snapshots) changedScreens.push_back(Video().Cells());
    if (frameEvery > 0 && changes % frameEvery == 0) {
      CatchUp();
      frames.push_back({Video().Cells(), Cursor().Row(), Cursor().Column()});
    }
  }
  void Flush() override {
    ++flushes;
    if (snapshots) flushedScreens.push_back(Video().Cells());
  }
  void Suspend() override { ++suspends; }
};

class CapturedOutput : public platform::TextOutput {
 public:
  std::string out;
  std::string err;
  void Out(const std::string& text) override { out += text; }
  void Err(const std::string& text) override { err += text; }
};

// A host of fakes for everything but the files, which are real and live in
// a fresh temporary folder that becomes the current directory. The test
// hands it (`machine`, or the FakeHost itself) to what it runs. Undoes all
// of it on destruction.
class FakeHost {
 public:
  // The host the program runs on, with the fakes below installed.
  platform::Host machine;
  operator platform::Host&() { return machine; }

  FakeHost();
  ~FakeHost();
  FakeHost(const FakeHost&) = delete;
  FakeHost& operator=(const FakeHost&) = delete;

  FixedClock* clock;
  RecordingPauser* pauser;
  CountingBell* bell;
  ScriptedKeys* keys;
  RecordingDisplay* display;
  RecordingPrinter* printer;
  RecordingShell* shell;
  CapturedOutput* output;
  std::string dir;
  // For tests of the window routines themselves; a run has its own.
  textui::WindowStack windows;

  void WriteFile(const std::string& name, const std::string& bytes) const;
  std::string ReadFile(const std::string& name) const;
  bool Exists(const std::string& name) const;

  // The characters of one screen row, columns `from` to `to`.
  std::string ScreenText(int row, int from = 1, int to = 80) const;
  unsigned char CharAt(int row, int column) const;
  unsigned char AttrAt(int row, int column) const;

 private:
  std::string previousDir_;
};

}  // namespace testsupport
