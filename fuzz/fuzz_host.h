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

namespace fuzzsupport {

class MemoryFileSystem : public platform::FileSystem {
 public:
  std::map<std::string, FuzzedFile> files;

  int OpenInput(const std::string& path, std::unique_ptr<platform::InputStream>& stream) override {
    auto found = files.find(path);
    if (found == files.end()) return platform::err::kFileNotFound;
    stream = std::make_unique<PiecewiseStream>(found->second);
    return platform::err::kNone;
  }
  int WriteNew(const std::string& path, std::unique_ptr<platform::OutputStream>& stream) override {
    stream = std::make_unique<Output>(*this, path, false);
    return platform::err::kNone;
  }
  int OpenAppend(const std::string& path, std::unique_ptr<platform::OutputStream>& stream) override {
    stream = std::make_unique<Output>(*this, path, true);
    return platform::err::kNone;
  }
  int Remove(const std::string& path) override {
    return files.erase(path) ? platform::err::kNone : platform::err::kFileNotFound;
  }
  int Rename(const std::string& from, const std::string& to) override {
    auto found = files.find(from);
    if (found == files.end()) return platform::err::kFileNotFound;
    FuzzedFile moved = found->second;
    files.erase(found);
    files[to] = moved;
    return platform::err::kNone;
  }
  bool Exists(const std::string& path) override { return files.count(path) > 0; }
  bool IsDirectory(const std::string& path) override { return path.empty() || path == "."; }
  std::vector<std::string> ListNames(const std::string& directory) override {
    std::vector<std::string> names;
    if (directory.empty() || directory == ".")
      for (const auto& [name, file] : files) names.push_back(name);
    return names;
  }

 private:
  class Output : public platform::OutputStream {
   public:
    Output(MemoryFileSystem& owner, std::string path, bool append)
        : owner_(owner), path_(std::move(path)), append_(append) {}
    int Write(const char* data, std::size_t size) override {
      text_.append(data, size);
      return platform::err::kNone;
    }
    int Commit() override {
      FuzzedFile& file = owner_.files[path_];
      if (!append_) file = FuzzedFile{};
      file.pieceSize = 4096;
      file.content += text_;
      text_.clear();
      return platform::err::kNone;
    }

   private:
    MemoryFileSystem& owner_;
    std::string path_;
    bool append_;
    std::string text_;
  };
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
MemoryFileSystem& InstallFuzzHost(platform::Host& host, std::string keys = {});
FuzzedKeys& InstalledKeys(platform::Host& host);

}  // namespace fuzzsupport
