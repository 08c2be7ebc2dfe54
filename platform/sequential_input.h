#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/file_system.h"
#include "platform/line_end_bits.h"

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
    std::uint64_t zeroBytes = ((carriageReturns - kOnes) & ~carriageReturns) | ((lineFeeds - kOnes) & ~lineFeeds);
    if (zeroBytes & kHighBits) break;
  }
#endif
  for (; at < size; ++at)
    if (bytes[at] == '\r' || bytes[at] == '\n') return at;
  return size;
}

// Told of the bytes an input reads from its stream, in order, as each
// piece comes in.
class BytesSeen {
 public:
  virtual ~BytesSeen() = default;
  virtual void Saw(const char* bytes, std::size_t size) = 0;
};

// A text file read sequentially, by lines or by items, as PCBOARD.DAT and
// the program's own files are written.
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
    if (TakeLineInPlace(line)) return err::kNone;
    return ReadLineOutOfPlace(line);
  }
  // The next line where it lies in the buffer, as ReadLine would read it,
  // when it lies there whole with its line end and a byte after it, is
  // shorter than kMaxLength and does not begin with Ctrl-Z; false for any
  // other line (read it with ReadLine) and at the end.
  bool TakeLineInPlace(std::string_view& line) {
    if (position_ >= filled_ || buffer_[position_] == 26) return false;
    std::size_t length = 0;
    std::size_t next = NextLineInPlace(length);
    if (next == 0) return false;
    line = std::string_view(buffer_.get() + position_, length);
    position_ = next;
    return true;
  }
  // Passes over the lines whose first `length` bytes `skip` accepts, each
  // as ReadLine would read it, and stops at the first other line or at one
  // that ReadLine would not hand out in place; how many. A scan that has no
  // use for some kind of line passes over most of a file here.
  template <typename Accept>
  std::size_t SkipLinesWhoseStart(std::size_t length, Accept skip) {
    std::size_t skipped = 0;
    while (position_ + length <= filled_ && skip(std::string_view(buffer_.get() + position_, length))) {
      std::size_t lineLength = 0;
      std::size_t next = NextLineInPlace(lineLength);
      if (next == 0) break;
      position_ = next;
      ++skipped;
    }
    return skipped;
  }
  // The 64 bits of the line-end marks from bit `shift` (0 to 63) of `low`
  // on, the bits of `high` after them.
  static std::uint64_t BitsFrom(std::uint64_t low, std::uint64_t high, unsigned shift) {
#if defined(__x86_64__)
    asm("shrdq %%cl, %1, %0" : "+r"(low) : "r"(high), "c"(shift) : "cc");
    return low;
#else
    return (low >> shift) | ((high << 1) << (63 - shift));
#endif
  }
  // A CR and an LF, as two bytes read as a word are.
  static constexpr std::uint16_t kCrLf = std::endian::native == std::endian::little ? 0x0a0d : 0x0d0a;
  // The first six bytes of a line as TakeLinesInPlace compares them: a
  // word whose low 48 bits hold them in the processor's order.
  static constexpr std::uint64_t kSixBytes = (std::uint64_t{1} << 48) - 1;
  static std::uint64_t FirstSixBytes(const char* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, 8);
    return word & kSixBytes;
  }
  static std::uint64_t SixBytes(std::string_view six) {
    char word[8] = {};
    six.copy(word, 6);
    return FirstSixBytes(word);
  }
  // Lines whose first six bytes are one of these are passed over, only
  // counted; kNoLine, which no line's bytes are, passes none.
  struct PassedLines {
    std::uint64_t first = kNoLine;
    std::uint64_t second = kNoLine;
  };
  static constexpr std::uint64_t kNoLine = ~std::uint64_t{0};
  // The loop of a caller-log scan: up to `most` of the lines that
  // TakeLineInPlace would hand out, one by one, the read position after
  // each. A line whose first six bytes are one of `passed` is only
  // counted; `act` is handed every other one with the count of lines
  // taken up to it, itself included, may change `passed` for the lines
  // after it, and stops the loop by returning false. Stops too at the
  // first line that must be read the ordinary way; the lines taken.
  //
  // Each line is looked at once, by its first bytes: the end of a line
  // comes from the bits marked once for the whole buffer, and a line of
  // fewer than six bytes is never passed over (its line end, a CR or an
  // LF, stands among the six compared; the buffer's padding lets the word
  // be read at its very end).
  template <typename Act>
  std::size_t TakeLinesInPlace(std::size_t most, PassedLines& passed, Act act) {
    std::size_t taken = 0;
    for (;;) {
      // A line acted on is most often followed by another (a monitored
      // call's lines): the loop is entered only for a line it passes over.
      if (position_ < filled_) {
        const std::uint64_t start = FirstSixBytes(buffer_.get() + position_);
        if (start == passed.first || start == passed.second) taken += PassOverLines(most - taken, passed);
      }
      if (taken >= most || position_ >= filled_ || buffer_[position_] == 26) return taken;
      std::size_t length = 0;
      const std::size_t next = NextLineInPlace(length);
      if (next == 0) return taken;  // to be read the ordinary way
      const char* const line = buffer_.get() + position_;
      position_ = next;
      ++taken;
      if (!act(std::string_view(line, length), taken)) return taken;
    }
  }
  // From now on `seen` is told of every piece read: before the first
  // read, it sees every byte of the stream.
  void TellOfBytesRead(BytesSeen* seen) { seen_ = seen; }
  // The vector instructions that mark the line ends (the same lines either way).
  void UseVectors(VectorWidth width) {
    width_ = width;
    marked_ = false;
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
  // 0 or the error number of a failed read. It stops after the line that
  // takes `rest` past `maxBytes`, which the caller tells by its size.
  int ReadRest(std::string& rest, int& lines, std::size_t maxBytes = SIZE_MAX);
  // The same lines only counted, and their `bytes`, for a reader that
  // does not keep them.
  int CountRest(int& lines, std::size_t& bytes, std::size_t maxBytes = SIZE_MAX);

 private:
  int TakeRest(const std::function<void(const std::string&)>& take, int& lines, std::size_t& bytes,
               std::size_t maxBytes);
  int Peek() {
    if (position_ < filled_) return static_cast<unsigned char>(buffer_[position_]);
    return Fill() ? static_cast<unsigned char>(buffer_[position_]) : -1;
  }
  void Advance() { ++position_; }
  // The length of the line that starts at the read position, from the
  // line-end bits of the buffer (marked once for every line of it);
  // kMaxLength or more when its line end is not in the buffer, or the line
  // is too long.
  std::size_t LineLengthHere() {
    if (!marked_) MarkLineEndsOfBuffer();
    std::size_t word = position_ / 64;
    std::uint64_t ends = ends_[word] >> (position_ % 64);
    if (ends) [[likely]]
      return static_cast<std::size_t>(__builtin_ctzll(ends));
    std::size_t length = 64 - position_ % 64;
    for (++word; length < kMaxLength && word < markedWords_; ++word, length += 64)
      if (ends_[word]) return length + static_cast<std::size_t>(__builtin_ctzll(ends_[word]));
    return kMaxLength;
  }
  void MarkLineEndsOfBuffer();
  // Up to `most` lines in place from the read position whose first six
  // bytes are one of `passed`, passed over: how many. A function of its
  // own, whose loop keeps all it needs in registers.
  std::size_t PassOverLines(std::size_t most, PassedLines passed);
  // Where the line that starts at the read position ends, with its line
  // end (a CR with the line feeds right after it, or a lone LF), when both
  // lie in the buffer with a byte after them and the line is shorter than
  // kMaxLength: the line's length in `length`. 0 when the line must be read
  // the ordinary way.
  std::size_t NextLineInPlace(std::size_t& length) {
    if (position_ >= filled_) return 0;
    length = LineLengthHere();
    if (length >= kMaxLength) return 0;
    return NextAfter(position_, length);
  }
  // Where the line of `length` bytes from `start` is followed by the next,
  // when that lies in the buffer; else 0. The zero byte after the filled
  // ones ends the line feeds.
  std::size_t NextAfter(std::size_t start, std::size_t length) const {
    const char* end = buffer_.get() + start + length;
    std::size_t next = start + length + 1;
    if (*end == '\r')
      while (buffer_[next] == '\n') ++next;
    return next < filled_ ? next : 0;
  }
  bool Fill();
  bool AtEndOfBuffer();
  int ReadLineOutOfPlace(std::string_view& line);
  void SkipLineEnd();  // at CR or LF: consumes it and the line feeds (and CRs after an LF)

  std::unique_ptr<InputStream> stream_;
  std::string scratch_;
  std::string viewed_;
  static constexpr std::size_t kBufferSize = 1 << 17;
  // Room after the bytes filled: a zero byte that ends every run of line
  // feeds, and bytes that may be read (never used) by a whole word's load.
  static constexpr std::size_t kPadding = 64;
  std::unique_ptr<char[]> buffer_ = std::make_unique<char[]>(kBufferSize + kPadding);
  // Bit i of ends_[k] is set when byte 64 * k + i of the buffer is a CR or
  // an LF; none beyond the bytes filled. Marked when a line is first looked
  // for in place after a fill.
  // One word more, always 0, for a line that starts in the last.
  std::unique_ptr<std::uint64_t[]> ends_ = std::make_unique_for_overwrite<std::uint64_t[]>(kBufferSize / 64 + 1);
  // The same where a line begins after the line end before it, but at the
  // buffer's first byte (MarkLines).
  std::unique_ptr<std::uint64_t[]> starts_ = std::make_unique_for_overwrite<std::uint64_t[]>(kBufferSize / 64 + 1);
  std::size_t markedWords_ = 0;
  bool marked_ = false;
  VectorWidth width_ = VectorWidth::kSse2;
  BytesSeen* seen_ = nullptr;
  std::uint64_t bufferStart_ = 0;  // offset of the buffer's first byte
  std::size_t position_ = 0;
  std::size_t filled_ = 0;
  bool physicalEnd_ = false;
  int failure_ = err::kNone;
  bool itemEndedLine_ = false;
};

}  // namespace platform
