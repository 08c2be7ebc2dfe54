#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/file_system.h"

namespace platform {

// The first CR or LF among `size` bytes, or `size`. The caller log can be
// large, so the bytes are tested sixteen at a time where the processor has
// SSE2 (every x86-64 does), else eight at a time (a word holds the byte when
// its XOR with it has a zero byte); the bytes of the block that answered are
// then looked at one by one. Here, not in the source file, so that the
// compiler can inline it into the reading of every line.
inline std::size_t LineEndIn(const char* bytes, std::size_t size) {
  std::size_t at = 0;
#if defined(__SSE2__)
  const __m128i carriageReturn = _mm_set1_epi8('\r');
  const __m128i lineFeed = _mm_set1_epi8('\n');
  for (; at + 16 <= size; at += 16) {
    __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
    __m128i ends = _mm_or_si128(_mm_cmpeq_epi8(block, carriageReturn), _mm_cmpeq_epi8(block, lineFeed));
    if (int mask = _mm_movemask_epi8(ends)) return at + static_cast<std::size_t>(__builtin_ctz(mask));
  }
#else
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  for (; at + 8 <= size; at += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes + at, 8);
    std::uint64_t carriageReturns = word ^ (kOnes * '\r');
    std::uint64_t lineFeeds = word ^ (kOnes * '\n');
    std::uint64_t zeroBytes = ((carriageReturns - kOnes) & ~carriageReturns) |
                              ((lineFeeds - kOnes) & ~lineFeeds);
    if (zeroBytes & kHighBits) break;
  }
#endif
  for (; at < size; ++at)
    if (bytes[at] == '\r' || bytes[at] == '\n') return at;
  return size;
}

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

  // Inline, with ReadLine below: a caller log of millions of lines asks
  // both for every line.
  bool AtEnd() {
    if (position_ < filled_) return buffer_[position_] == 26;
    return AtEndOfBuffer();
  }
  // Both return 0 or an error number (62 when read at the end); on failure
  // the target is left as it was.
  int ReadLine(std::string& line);
  // The same line without a copy: valid until the next call on this input.
  // Most lines lie in the buffer with their line end and at least one byte
  // after it (more line feeds could follow in the next piece): they are
  // handed out where they are. Any other line, and the end of the file, are
  // read the ordinary way.
  int ReadLine(std::string_view& line) {
    if (position_ < filled_ && buffer_[position_] != 26) {
      const char* start = buffer_.get() + position_;
      std::size_t available = filled_ - position_;
      std::size_t limit = available < kMaxLength ? available : kMaxLength;
      std::size_t length = LineEndIn(start, limit);
      if (length < limit) {
        std::size_t next = length + 1;
        if (start[length] == '\r')
          while (next < available && start[next] == '\n') ++next;
        if (next < available) {
          line = std::string_view(start, length);
          position_ += next;
          return err::kNone;
        }
      }
    }
    return ReadLineOutOfPlace(line);
  }
  int ReadItem(std::string& item);

  int Failure() const { return failure_; }

  // Whether the last item read ended its line: its CR or LF was consumed,
  // or the file ends right after it (not after its comma). Lets a reader of pair files keep one
  // entry per line whatever a line holds.
  bool ItemEndedLine() const { return itemEndedLine_; }
  // Passes over the rest of the current line and its line end.
  void SkipRestOfLine();

 private:
  int Peek() {
    if (position_ < filled_) return static_cast<unsigned char>(buffer_[position_]);
    return Fill() ? static_cast<unsigned char>(buffer_[position_]) : -1;
  }
  void Advance() { ++position_; }
  bool Fill();
  bool AtEndOfBuffer();
  int ReadLineOutOfPlace(std::string_view& line);
  void SkipLineEnd();  // at CR or LF: consumes it and the line feeds (and CRs after an LF)

  std::unique_ptr<InputStream> stream_;
  std::string scratch_;
  std::string viewed_;
  std::unique_ptr<char[]> buffer_ = std::make_unique_for_overwrite<char[]>(kBufferSize);
  std::size_t position_ = 0;
  std::size_t filled_ = 0;
  bool physicalEnd_ = false;
  int failure_ = err::kNone;
  bool itemEndedLine_ = false;

  static constexpr std::size_t kBufferSize = 1 << 17;
};

}  // namespace platform
