#include "platform/console.h"

#include "platform/devices.h"

namespace platform {

unsigned char Console::Attribute() const {
  // Foreground 16 to 31 blinks; a background above 7 shows as that less 8.
  int attribute = (foreground_ & 15) | ((background_ & 7) << 4);
  if (foreground_ > 15) attribute |= 128;
  return static_cast<unsigned char>(attribute);
}

void Console::NextRow() {
  if (row_ < kScreenRows) {
    ++row_;
    return;
  }
  for (int row = 1; row < kScreenRows; ++row)
    for (int column = 1; column <= kScreenColumns; ++column) video_.Set(row, column, video_.Get(row + 1, column));
  for (int column = 1; column <= kScreenColumns; ++column)
    video_.Set(kScreenRows, column, VideoBuffer::MakeCell(' ', Attribute()));
}

namespace {

// The bytes the console acts on instead of showing them: CR, LF, backspace
// and bell, tested with one comparison and one bit test.
constexpr bool IsConsoleControl(unsigned char byte) {
  constexpr unsigned kControls = 1u << '\r' | 1u << '\n' | 1u << 8 | 1u << 7;
  return byte < 16 && (kControls >> byte & 1u);
}

}  // namespace

void Console::Write(std::string_view text) {
  // Plain bytes are stored a row's run at a time, looked at and stored in
  // the same pass: the status line of a statistics run is written for
  // every caller line of the log.
  const unsigned char attribute = Attribute();
  const char* next = text.data();
  const char* const end = next + text.size();
  while (next < end) {
    unsigned char byte = static_cast<unsigned char>(*next);
    if (IsConsoleControl(byte)) {
      switch (byte) {
        case '\r': column_ = 1; break;
        case '\n': NextRow(); break;
        case 8:
          if (column_ > 1) --column_;
          break;
        case 7:
          if (bell_) bell_->Beep();
          break;
      }
      ++next;
      continue;
    }
    std::size_t room = static_cast<std::size_t>(kScreenColumns) + 1 - static_cast<std::size_t>(column_);
    std::size_t left = static_cast<std::size_t>(end - next);
    std::size_t stored =
        video_.SetRunUntil(row_, column_, next, left < room ? left : room, attribute, IsConsoleControl);
    column_ += static_cast<int>(stored);
    next += stored;
    if (column_ > kScreenColumns) {
      column_ = 1;
      NextRow();
    }
  }
}

void Console::WriteLine(std::string_view text) {
  Write(text);
  LineEnd();
}

void Console::Locate(int row, int column) {
  row_ = row < 1 ? 1 : (row > kScreenRows ? kScreenRows : row);
  column_ = column < 1 ? 1 : (column > kScreenColumns ? kScreenColumns : column);
}

void Console::SetColors(int foreground, int background) {
  foreground_ = foreground;
  background_ = background;
}

void Console::ClearScreen() {
  video_.Clear(VideoBuffer::MakeCell(' ', Attribute()));
  row_ = 1;
  column_ = 1;
}

void Console::Reset() {
  row_ = column_ = 1;
  foreground_ = 7;
  background_ = 0;
  cursorVisible_ = true;
}

}  // namespace platform
