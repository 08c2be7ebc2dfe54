#include "platform/sequential_input.h"

#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {

bool SequentialInput::Fill() {
  if (physicalEnd_ || failure_) return false;
  bufferStart_ += filled_;
  std::size_t got = 0;
  int result = stream_->Read(buffer_.get(), kBufferSize, got);
  position_ = 0;
  filled_ = got;
  if (result != err::kNone) {
    failure_ = result;
    filled_ = 0;
    return false;
  }
  if (got == 0) {
    physicalEnd_ = true;
    return false;
  }
  return true;
}

bool SequentialInput::AtEnd() {
  int next = Peek();
  if (next < 0) return failure_ == err::kNone;
  return next == 26;
}

void SequentialInput::SkipLineEnd() {
  int first = Peek();
  Advance();
  if (first != '\r') return;
  while (Peek() == '\n') Advance();
}

void SequentialInput::SkipRestOfLine() {
  for (int next = Peek(); next >= 0; next = Peek()) {
    if (next == '\r' || next == '\n') {
      SkipLineEnd();
      return;
    }
    Advance();
  }
}

int SequentialInput::ReadRest(std::string& rest, int& lines) {
  rest.clear();
  lines = 0;
  for (;;) {
    std::string line;
    int next = Peek();
    if (next < 0 || next == 26) break;
    for (; next >= 0 && next != '\r' && next != '\n'; next = Peek()) {
      line += static_cast<char>(next);
      Advance();
    }
    if (next >= 0) {
      line += static_cast<char>(next);
      Advance();
      if (next == '\r')
        for (next = Peek(); next == '\n'; next = Peek()) {
          line += '\n';
          Advance();
        }
    }
    rest += line;
    ++lines;
  }
  return failure_;
}

namespace {

// The first CR or LF among `size` bytes, or `size`. The caller log can be
// large, so the bytes are tested sixteen at a time where the processor has
// SSE2 (every x86-64 does), else eight at a time (a word holds the byte when
// its XOR with it has a zero byte); the bytes of the block that answered are
// then looked at one by one.
std::size_t LineEndIn(const char* bytes, std::size_t size) {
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

}  // namespace

int SequentialInput::ReadLine(std::string& line) {
  if (AtEnd()) return failure_ ? failure_ : err::kInputPastEnd;
  // The line is gathered in a buffer of its own and swapped in only when
  // complete, so a failed read leaves the target as it was; swapping keeps
  // both buffers' room, and a long run of lines allocates nothing.
  std::string& result = scratch_;
  result.clear();
  while (result.size() < kMaxLength) {
    if (position_ >= filled_ && !Fill()) break;
    const char* start = buffer_.get() + position_;
    std::size_t available = filled_ - position_;
    std::size_t room = kMaxLength - result.size();
    std::size_t limit = available < room ? available : room;
    std::size_t length = LineEndIn(start, limit);
    result.append(start, length);
    position_ += length;
    if (length < limit) {
      SkipLineEnd();
      break;
    }
  }
  if (failure_) return failure_;
  line.swap(result);
  return err::kNone;
}

int SequentialInput::ReadLine(std::string_view& line) {
  if (AtEnd()) return failure_ ? failure_ : err::kInputPastEnd;
  // Most lines lie in the buffer with their line end: they are handed out
  // where they are. A line end that reaches the buffer's end (more line feeds
  // may follow in the next piece), and a line that runs on past it, are read
  // the ordinary way.
  const char* start = buffer_.get() + position_;
  std::size_t available = filled_ - position_;
  std::size_t limit = available < kMaxLength ? available : kMaxLength;
  std::size_t length = LineEndIn(start, limit);
  std::size_t next = length;
  if (length < limit) {
    next = length + 1;
    if (start[length] == '\r')
      while (next < available && start[next] == '\n') ++next;
    if (next == available) next = 0;
  } else if (length < kMaxLength) {
    next = 0;
  }
  if (next > 0) {
    line = std::string_view(start, length);
    position_ += next;
    return err::kNone;
  }
  int error = ReadLine(viewed_);
  if (error == err::kNone) line = viewed_;
  return error;
}

int SequentialInput::ReadItem(std::string& item) {
  while (Peek() == ' ') Advance();
  if (AtEnd()) return failure_ ? failure_ : err::kInputPastEnd;
  std::string result;
  bool endedByLimit = false;
  int next = Peek();
  auto collect = [&](auto ends) {
    for (next = Peek(); next >= 0 && !ends(next); next = Peek()) {
      if (result.size() == kMaxLength) {
        endedByLimit = true;
        return;
      }
      result += static_cast<char>(next);
      Advance();
    }
  };
  if (next == '"') {
    Advance();
    collect([](int c) { return c == '"' || c == '\r' || c == '\n'; });
    if (next == '"') {
      Advance();
      for (next = Peek(); next == ' ' || next == '\t'; next = Peek()) Advance();
    }
  } else {
    collect([](int c) { return c == ',' || c == '\r' || c == '\n'; });
  }
  // An item cut at 255 characters leaves the rest of its line for the next.
  bool endedLine = false;
  bool endedByComma = false;
  if (!endedByLimit) {
    if (next == ',') {
      Advance();
      endedByComma = true;
    } else if (next == '\r' || next == '\n') {
      SkipLineEnd();
      endedLine = true;
    }
  }
  if (failure_) return failure_;
  // A comma promises another item even when the file ends right after it.
  itemEndedLine_ = endedLine || (!endedByComma && AtEnd());
  item = std::move(result);
  return err::kNone;
}

}  // namespace platform
