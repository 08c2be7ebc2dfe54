#include "platform/sequential_input.h"

#include <cstring>

namespace platform {

bool SequentialInput::Fill() {
  if (physicalEnd_ || failure_) return false;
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

int SequentialInput::ReadLine(std::string& line) {
  if (AtEnd()) return failure_ ? failure_ : err::kInputPastEnd;
  std::string result;
  while (result.size() < kMaxLength) {
    if (position_ >= filled_ && !Fill()) break;
    // Scan the buffered bytes for the line end in one pass.
    const char* start = buffer_.get() + position_;
    std::size_t available = filled_ - position_;
    std::size_t room = kMaxLength - result.size();
    std::size_t limit = available < room ? available : room;
    std::size_t length = 0;
    while (length < limit && start[length] != '\r' && start[length] != '\n') ++length;
    result.append(start, length);
    position_ += length;
    if (length < limit) {
      SkipLineEnd();
      break;
    }
  }
  if (failure_) return failure_;
  line = std::move(result);
  return err::kNone;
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
