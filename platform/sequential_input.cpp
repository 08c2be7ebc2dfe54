#include "platform/sequential_input.h"

namespace platform {

bool SequentialInput::Fill() {
  if (physicalEnd_ || failure_) return false;
  bufferStart_ += filled_;
  std::size_t got = 0;
  int result = stream_->Read(buffer_.get(), kBufferSize, got);
  position_ = 0;
  filled_ = got;
  buffer_[got] = 0;  // ends a run of line feeds (NextAfter)
  marked_ = false;   // the bytes are new
  if (result != err::kNone) {
    failure_ = result;
    filled_ = 0;
    buffer_[0] = 0;
    return false;
  }
  if (got == 0) {
    physicalEnd_ = true;
    return false;
  }
  if (seen_) seen_->Saw(buffer_.get(), got);
  return true;
}

void SequentialInput::MarkLineEndsOfBuffer() {
  const std::size_t whole = filled_ / 64;
  // Byte 0 is marked as if it followed no line end: the reader never
  // stands inside the line feeds of a CR in the piece before.
  LineMarksCarry carry;
  MarkLines(buffer_.get(), whole, ends_.get(), starts_.get(), width_, carry);
  markedWords_ = whole;
  if (std::size_t rest = filled_ % 64) {
    // The bytes after the last whole block, in a block of their own that
    // ends in bytes that end no line.
    char last[64] = {};
    std::memcpy(last, buffer_.get() + 64 * whole, rest);
    MarkLines(last, 1, ends_.get() + whole, starts_.get() + whole, width_, carry);
    // No line starts at the first byte not filled: the line before it
    // may have more line feeds to come, and is read the ordinary way.
    starts_[whole] &= (std::uint64_t{1} << rest) - 1;
    ++markedWords_;
  }
  ends_[markedWords_] = 0;
  starts_[markedWords_] = 0;
  marked_ = true;
}

[[gnu::noinline]] std::size_t SequentialInput::PassOverLines(std::size_t most, PassedLines passed) {
  if (!marked_) MarkLineEndsOfBuffer();
  const char* const bytes = buffer_.get();
  const std::uint64_t* const starts = starts_.get();
  const std::size_t filled = filled_;
  const std::size_t words = markedWords_;
  std::size_t at = position_;
  if (at >= filled) return 0;
  // The starts of lines after `at`, a word of them at a time: the next is
  // the lowest bit, and the position hangs on nothing loaded from memory
  // but the word, so the first bytes of the lines after it are read ahead.
  std::size_t word = at / 64;
  std::uint64_t later = starts[word] & ~((std::uint64_t{2} << (at % 64)) - 1);
  std::size_t count = 0;
  while (count < most) {
    const std::uint64_t start = FirstSixBytes(bytes + at);
    if (start != passed.first && start != passed.second) break;
    while (later == 0 && ++word < words) later = starts[word];
    if (later == 0) break;
    const std::size_t next = 64 * word + static_cast<std::size_t>(__builtin_ctzll(later));
    // A line of kMaxLength or more is read in pieces, the ordinary way.
    // (One whose line end is the last byte filled, which may have more
    // line feeds to come, has no start after it: later is 0.)
    if (next - at > kMaxLength) break;
    later &= later - 1;
    ++count;
    at = next;
  }
  position_ = at;
  return count;
}

bool SequentialInput::AtEndOfBuffer() {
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

int SequentialInput::ReadRest(std::string& rest, int& lines, std::size_t maxBytes) {
  rest.clear();
  std::size_t bytes = 0;
  return TakeRest([&](const std::string& line) { rest += line; }, lines, bytes, maxBytes);
}

int SequentialInput::CountRest(int& lines, std::size_t& bytes, std::size_t maxBytes) {
  return TakeRest([](const std::string&) {}, lines, bytes, maxBytes);
}

int SequentialInput::TakeRest(const std::function<void(const std::string&)>& take, int& lines, std::size_t& bytes,
                              std::size_t maxBytes) {
  lines = 0;
  bytes = 0;
  while (bytes <= maxBytes) {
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
    bytes += line.size();
    take(line);
    ++lines;
  }
  return failure_;
}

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

int SequentialInput::ReadLineOutOfPlace(std::string_view& line) {
  if (AtEnd()) return failure_ ? failure_ : err::kInputPastEnd;
  // A line that fits the rest of the buffer with its line end is handed out
  // in place, as in ReadLine; this is reached for it only when the line end
  // is the buffer's last byte (a refill may bring more line feeds) or when
  // the buffer had to be refilled first.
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
