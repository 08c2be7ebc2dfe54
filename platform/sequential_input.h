#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace platform {

// A text file read sequentially the way DOS BASIC read it.
//
// Lines end at a carriage return, and the line feeds right after it are
// skipped; a lone line feed also ends a line (just that one byte), so files
// with Unix line ends read the same, empty lines included. A line holds at most 255 characters: a longer one comes out
// in pieces of 255, the rest (possibly empty) as one more line.
//
// Items are the comma- or line-delimited fields of PCBOARD.DAT and of the
// program's own pair files: blanks before an item are skipped; an item that
// starts with a double quote runs to the next double quote (or the line end),
// and blanks and tabs after the closing quote are skipped up to the comma or
// line end, which is consumed; any other item runs to the next comma, CR or
// LF. At most 255 characters; the 255th ends the item.
//
// The file is at its end when no byte is left or the next byte is Ctrl-Z.
// A read failure of the stream is not an end: the next read reports it.
class SequentialInput {
 public:
  static constexpr std::size_t kMaxLength = 255;

  explicit SequentialInput(std::unique_ptr<InputStream> stream) : stream_(std::move(stream)) {}

  bool AtEnd();
  // Both return 0 or an error number (62 when read at the end); on failure
  // the target is left as it was.
  int ReadLine(std::string& line);
  // The same line without a copy: valid until the next call on this input.
  int ReadLine(std::string_view& line);
  int ReadItem(std::string& item);

  int Failure() const { return failure_; }
  // Bytes of the stream taken so far: where the next line or item begins.
  std::uint64_t Offset() const { return bufferStart_ + position_; }

  // Whether the last item read ended its line: its CR or LF was consumed,
  // or the file ends right after it (not after its comma). Lets a reader of pair files keep one
  // entry per line whatever a line holds.
  bool ItemEndedLine() const { return itemEndedLine_; }
  // Passes over the rest of the current line and its line end.
  void SkipRestOfLine();
  // From the start of a line: every line up to the end of the file (no byte
  // left, or Ctrl-Z where a line begins, as AtEnd tells before each entry),
  // bytes and line ends exactly as they are, and how many lines they are.
  // 0 or the error number of a failed read.
  int ReadRest(std::string& rest, int& lines);

 private:
  int Peek() {
    if (position_ < filled_) return static_cast<unsigned char>(buffer_[position_]);
    return Fill() ? static_cast<unsigned char>(buffer_[position_]) : -1;
  }
  void Advance() { ++position_; }
  bool Fill();
  void SkipLineEnd();  // at CR or LF: consumes it and the line feeds (and CRs after an LF)

  std::unique_ptr<InputStream> stream_;
  std::string scratch_;
  std::string viewed_;
  std::unique_ptr<char[]> buffer_ = std::make_unique_for_overwrite<char[]>(kBufferSize);
  std::uint64_t bufferStart_ = 0;  // offset of the buffer's first byte
  std::size_t position_ = 0;
  std::size_t filled_ = 0;
  bool physicalEnd_ = false;
  int failure_ = err::kNone;
  bool itemEndedLine_ = false;

  static constexpr std::size_t kBufferSize = 1 << 17;
};

}  // namespace platform
