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
    for (int column = 1; column <= kScreenColumns; ++column)
      video_.Set(row, column, video_.Get(row + 1, column));
  for (int column = 1; column <= kScreenColumns; ++column)
    video_.Set(kScreenRows, column, VideoBuffer::MakeCell(' ', Attribute()));
}

namespace {

// The bytes the console acts on instead of showing them.
constexpr bool IsConsoleControl(unsigned char byte) {
  return byte == '\r' || byte == '\n' || byte == 8 || byte == 7;
}

}  // namespace

void Console::Write(std::string_view text) {
  // Plain bytes are stored a row's run at a time: the status line of a
  // statistics run is written for every line of the caller log.
  const unsigned char attribute = Attribute();
  std::size_t next = 0;
  while (next < text.size()) {
    unsigned char byte = static_cast<unsigned char>(text[next]);
    if (IsConsoleControl(byte)) {
      switch (byte) {
        case '\r': column_ = 1; break;
        case '\n': NextRow(); break;
        case 8: if (column_ > 1) --column_; break;
        case 7: if (bell_) bell_->Beep(); break;
      }
      ++next;
      continue;
    }
    std::size_t room = static_cast<std::size_t>(kScreenColumns - column_ + 1);
    std::size_t end = next + room < text.size() ? next + room : text.size();
    std::size_t run = next;
    while (run < end && !IsConsoleControl(static_cast<unsigned char>(text[run]))) ++run;
    video_.SetRun(row_, column_, text.data() + next, run - next, attribute);
    column_ += static_cast<int>(run - next);
    next = run;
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
