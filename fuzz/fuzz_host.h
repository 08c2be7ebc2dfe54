#pragma once
// The machine as the fuzz targets see it: files in memory (one flat folder,
// the current one), keys from the fuzz bytes, nothing drawn, pauses and
// beeps do nothing, the lines that end the program discarded.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "fuzz/fuzz_input.h"
#include "platform/host.h"
#include "support/memory_file_system.h"

namespace fuzzsupport {

// The files in memory, planted from fuzz bytes: each read of a planted
// file hands out its pieces and fails where the bytes say.
class FuzzFileSystem : public testsupport::MemoryFileSystem {
 public:
  void Plant(const std::string& name, const FuzzedFile& file) {
    ReadFaults faults{.piece = file.pieceSize, .failAt = std::nullopt};
    if (file.failAt != SIZE_MAX) faults.failAt = file.failAt;
    MemoryFileSystem::Plant(name, file.content, faults);
  }
};

// Keys from fuzz bytes as DOS delivered them: a 0 byte and the byte after
// it are one extended key; every other byte is a plain key. When the bytes
// run out the keyboard answers Enter, so that every dialog comes to an end.
class FuzzedKeys : public platform::KeySource {
 public:
  explicit FuzzedKeys(std::string bytes) : bytes_(std::move(bytes)) {}
  // Called just before each Enter is handed out.
  std::function<void()> beforeEnter = [] {};
  bool KeyWaiting() override { return true; }
  std::optional<platform::Key> ReadKey() override {
    if (++reads_ > kMaxReads || position_ >= bytes_.size()) {
      beforeEnter();
      return platform::Key::kEnter;
    }
    unsigned char first = bytes_[position_++];
    if (first == '\r') beforeEnter();
    if (first != 0) return platform::Key::Plain(first);
    unsigned char scan = position_ < bytes_.size() ? bytes_[position_++] : 72;
    return platform::Key::Extended(scan);
  }

 private:
  static constexpr std::size_t kMaxReads = 1 << 16;
  std::string bytes_;
  std::size_t position_ = 0;
  std::size_t reads_ = 0;
};

class DiscardedOutput : public platform::TextOutput {
 public:
  void Out(const std::string&) override {}
  void Err(const std::string&) override {}
};

class SkippedPause : public platform::Pauser {
 public:
  void PauseSeconds(int) override {}
};

class SilentBell : public platform::Bell {
 public:
  void Beep() override {}
};

class FixedClock : public platform::Clock {
 public:
  std::string Today() override { return "12-22-2026"; }
  std::string TimeOfDay() override { return "03:14:15"; }
  std::int64_t SteadyMicroseconds() override { return 0; }
  void Sleep(int) override {}
};

class InteractiveDisplay : public platform::Display {
 public:
  bool Interactive() const override { return true; }
};

// Installs the fuzz machine afresh into the host, with program state reset;
// returns its file system.
FuzzFileSystem& InstallFuzzHost(platform::Host& host, std::string keys = {});
FuzzedKeys& InstalledKeys(platform::Host& host);

}  // namespace fuzzsupport
