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

// One bit for each of 64 bytes, set where the byte may be a CR or an LF:
// bit 0 for the first byte. Bytes 8 to 15 all give 15 when ORed with 7, so
// one comparison finds CR (13) and LF (10) among them; the caller looks at
// the byte of the bit it takes and passes over a backspace, tab or the like.
inline std::uint64_t LineEndCandidateBits(const char* bytes) {
#if defined(__SSE2__)
  const __m128i low = _mm_set1_epi8(7);
  const __m128i fifteen = _mm_set1_epi8(15);
  std::uint64_t bits = 0;
  for (int part = 0; part < 4; ++part) {
    __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * part));
    __m128i ends = _mm_cmpeq_epi8(_mm_or_si128(block, low), fifteen);
    bits |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(ends))) << (16 * part);
  }
  return bits;
#else
  std::uint64_t bits = 0;
  for (int at = 0; at < 64; ++at)
    if (bytes[at] == '\r' || bytes[at] == '\n') bits |= std::uint64_t{1} << at;
  return bits;
#endif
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
      std::size_t length = 0;
      if (std::size_t next = NextLineInPlace(length)) {
        line = std::string_view(buffer_.get() + position_, length);
        position_ = next;
        return err::kNone;
      }
    }
    return ReadLineOutOfPlace(line);
  }
  // Passes over the lines whose first `length` bytes `skip` accepts, each
  // as ReadLine would read it, and stops at the first other line or at one
  // that ReadLine would not hand out in place; how many. A scan that has no
  // use for some kind of line passes over most of a file here.
  template <typename Accept>
  std::size_t SkipLinesWhoseStart(std::size_t length, Accept skip) {
    std::size_t skipped = 0;
    while (position_ + length <= filled_ && skip(std::string_view(buffer_.get() + position_, length))) {
      std::size_t length = 0;
      std::size_t next = NextLineInPlace(length);
      if (next == 0) break;
      position_ = next;
      ++skipped;
    }
    return skipped;
  }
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
  // The length of the line that starts at the read position, found from
  // the line-end bits of the 64-byte blocks of the buffer (each block's bits
  // are worked out once, for all the lines that end in it); kMaxLength or
  // more when the line end is not within a whole block of the buffer, or
  // the line is too long.
  std::size_t LineLengthHere() {
    std::size_t offset = position_ - blockStart_;  // wraps round when the block lies ahead
    if (offset >= kBlock) {
      if (!LoadBlock(position_)) return kMaxLength;
      offset = 0;
    }
    std::uint64_t ends = blockEnds_ >> offset;
    std::size_t length = 0;
    for (;;) {
      while (ends == 0) {
        length += kBlock - offset;
        offset = 0;
        if (length >= kMaxLength || !LoadBlock(blockStart_ + kBlock)) return kMaxLength;
        ends = blockEnds_;
      }
      std::size_t end = length + static_cast<std::size_t>(__builtin_ctzll(ends));
      char byte = buffer_[position_ + end];
      if (byte == '\r' || byte == '\n') return end;
      ends &= ends - 1;  // a byte from 8 to 15 that ends nothing
    }
  }
  bool LoadBlock(std::size_t start) {
    if (start + kBlock > filled_) return false;
    blockStart_ = start;
    blockEnds_ = LineEndCandidateBits(buffer_.get() + start);
    return true;
  }
  // Where the line that starts at the read position ends, with its line
  // end (a CR with the line feeds right after it, or a lone LF), when both
  // lie in the buffer with a byte after them and the line is shorter than
  // kMaxLength: the line's length in `length`. 0 when the line must be read
  // the ordinary way.
  std::size_t NextLineInPlace(std::size_t& length) {
    length = LineLengthHere();
    if (length >= kMaxLength) return 0;
    std::size_t next = position_ + length + 1;
    if (buffer_[position_ + length] == '\r')
      while (next < filled_ && buffer_[next] == '\n') ++next;
    return next < filled_ ? next : 0;
  }
  bool Fill();
  bool AtEndOfBuffer();
  int ReadLineOutOfPlace(std::string_view& line);
  void SkipLineEnd();  // at CR or LF: consumes it and the line feeds (and CRs after an LF)

  std::unique_ptr<InputStream> stream_;
  std::string scratch_;
  std::string viewed_;
  std::unique_ptr<char[]> buffer_ = std::make_unique_for_overwrite<char[]>(kBufferSize);
  std::uint64_t bufferStart_ = 0;  // offset of the buffer's first byte
  std::size_t position_ = 0;
  std::size_t filled_ = 0;
  // The line-end candidate bits of the buffer's bytes from blockStart_ on; a start
  // beyond the buffer when the buffer holds no block worked out yet.
  static constexpr std::size_t kBlock = 64;
  static constexpr std::size_t kNoBlock = std::size_t{1} << 40;
  std::size_t blockStart_ = kNoBlock;
  std::uint64_t blockEnds_ = 0;
  bool physicalEnd_ = false;
  int failure_ = err::kNone;
  bool itemEndedLine_ = false;

  static constexpr std::size_t kBufferSize = 1 << 17;
};

}  // namespace platform
