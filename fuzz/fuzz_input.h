#pragma once
// Shared pieces of the fuzz targets: a file whose bytes arrive in pieces of
// fuzzed sizes (so that buffer boundaries fall everywhere) and may fail part
// way, and a plain reference reader that the buffered one must agree with.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace fuzzsupport {

// Splits fuzz bytes into a small header that steers the stream and the
// file content itself.
struct FuzzedFile {
  std::size_t pieceSize = 1;      // bytes handed out per read, 1 to 256
  std::size_t failAt = SIZE_MAX;  // the read that starts here fails, and every later one
  std::string content;

  static FuzzedFile From(const std::uint8_t* data, std::size_t size) {
    FuzzedFile file;
    if (size >= 1) file.pieceSize = 1 + data[0];
    if (size > 2) file.content.assign(reinterpret_cast<const char*>(data) + 2, size - 2);
    // A failure falls on a piece boundary, where the reader asks for more.
    if (size >= 2 && data[1] >= 0xF0) {
      std::size_t wanted = (data[1] - 0xF0) * 37u;
      std::size_t boundary = (wanted + file.pieceSize - 1) / file.pieceSize * file.pieceSize;
      if (boundary < file.content.size()) file.failAt = boundary;
    }
    return file;
  }
};

class PiecewiseStream : public platform::InputStream {
 public:
  explicit PiecewiseStream(const FuzzedFile& file) : file_(file) {}
  int Read(char* buffer, std::size_t size, std::size_t& got) override {
    got = 0;
    if (position_ >= file_.failAt) return platform::err::kDeviceIO;
    std::size_t take = std::min({size, file_.pieceSize, file_.content.size() - position_});
    file_.content.copy(buffer, take, position_);
    position_ += take;
    got = take;
    return platform::err::kNone;
  }

 private:
  const FuzzedFile& file_;
  std::size_t position_ = 0;
};

// The reading rules one byte at a time, without buffering: the reference
// the program's reader is held against. `end` is where a read fails (the
// physical end, or the injected failure).
class ReferenceReader {
 public:
  static constexpr std::size_t kMax = 255;
  ReferenceReader(std::string_view bytes, std::size_t failAt) : bytes_(bytes), failAt_(failAt) {}

  // A failure is not an end: the read that follows reports it.
  bool AtEnd() const {
    if (Peek() < 0) return !Failed();
    return Peek() == 26;
  }
  // The reader asked for a byte at or past the failure.
  bool Failed() const { return sawFailure_; }

  // False at the end or on a failure (the target stays as it was).
  bool ReadLine(std::string& line) {
    if (AtEnd()) return false;
    std::string result;
    while (result.size() < kMax && Peek() >= 0 && Peek() != '\r' && Peek() != '\n') Take(result);
    // A line cut at 255 characters leaves its line end for the next line.
    if (result.size() < kMax && (Peek() == '\r' || Peek() == '\n')) SkipLineEnd();
    if (Failed()) return false;
    line = result;
    return true;
  }

  bool ReadItem(std::string& item) {
    while (Peek() == ' ') ++position_;
    if (AtEnd()) return false;
    std::string result;
    bool cut = false;
    auto collect = [&](auto ends) {
      while (Peek() >= 0 && !ends(Peek())) {
        if (result.size() == kMax) {
          cut = true;
          return;
        }
        Take(result);
      }
    };
    if (Peek() == '"') {
      ++position_;
      collect([](int c) { return c == '"' || c == '\r' || c == '\n'; });
      if (!cut && Peek() == '"') {
        ++position_;
        while (Peek() == ' ' || Peek() == '\t') ++position_;
      }
    } else {
      collect([](int c) { return c == ',' || c == '\r' || c == '\n'; });
    }
    bool endedLine = false, endedByComma = false;
    if (!cut) {
      if (Peek() == ',') {
        ++position_;
        endedByComma = true;
      } else if (Peek() == '\r' || Peek() == '\n') {
        SkipLineEnd();
        endedLine = true;
      }
    }
    if (Failed()) return false;
    itemEndedLine_ = endedLine || (!endedByComma && AtEnd());
    item = result;
    return true;
  }

  bool ItemEndedLine() const { return itemEndedLine_; }

  // Whole lines up to the end (AtEnd before each): false on a failure.
  bool SkipRest() {
    while (!AtEnd()) {
      if (Failed()) return false;
      while (Peek() >= 0 && Peek() != '\r' && Peek() != '\n') ++position_;
      if (Peek() >= 0) SkipLineEnd();
    }
    return !Failed();
  }

  // A pair file's entry: one line, its first two items.
  bool ReadPair(std::string& first, std::string& second) {
    std::string a, b;
    if (!ReadItem(a)) return false;
    if (!ItemEndedLine()) {
      if (!ReadItem(b)) return false;
      if (!ItemEndedLine()) {
        while (Peek() >= 0 && Peek() != '\r' && Peek() != '\n') ++position_;
        if (Peek() >= 0) SkipLineEnd();
      }
    }
    first = a;
    second = b;
    return true;
  }

 private:
  // The byte at the read position, or -1 at the end or past a failure.
  int Peek() const {
    if (position_ >= failAt_) sawFailure_ = true;
    if (position_ >= bytes_.size() || position_ >= failAt_) return -1;
    return static_cast<unsigned char>(bytes_[position_]);
  }
  void Take(std::string& into) { into += bytes_[position_++]; }
  // CR and the line feeds after it, or one lone LF.
  void SkipLineEnd() {
    int first = Peek();
    ++position_;
    if (first == '\r')
      while (Peek() == '\n') ++position_;
  }

  std::string_view bytes_;
  std::size_t failAt_;
  std::size_t position_ = 0;
  mutable bool sawFailure_ = false;
  bool itemEndedLine_ = false;
};

[[noreturn]] inline void Finding() { __builtin_trap(); }

}  // namespace fuzzsupport
