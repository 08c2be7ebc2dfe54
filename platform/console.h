#pragma once
#include <string_view>

#include "platform/video_buffer.h"

namespace platform {

class Bell;

// Text written at the cursor in the current colours, as the DOS console
// wrote it into the text screen: CR returns to column 1, LF moves one row
// down, backspace moves one column left, bell beeps; every other byte shows
// as its glyph. Writing past column 80 continues on the next row, and moving
// below row 25 scrolls the screen up by one row.
class Console {
 public:
  Console(VideoBuffer& video, Bell* bell) : video_(video), bell_(bell) {}

  void SetBell(Bell* bell) { bell_ = bell; }

  void Write(std::string_view text);
  void WriteLine(std::string_view text);  // the text, then CR LF
  void LineEnd() { Write("\r\n"); }

  void Locate(int row, int column);
  void SetColors(int foreground, int background);
  void SetForeground(int foreground) { SetColors(foreground, background_); }
  void ClearScreen();  // blanks in the current colours, cursor to row 1, column 1

  int Row() const { return row_; }
  int Column() const { return column_; }
  int Foreground() const { return foreground_; }
  int Background() const { return background_; }
  unsigned char Attribute() const;
  bool CursorVisible() const { return cursorVisible_; }
  void SetCursorVisible(bool visible) { cursorVisible_ = visible; }

  void Reset();

 private:
  void NextRow();

  VideoBuffer& video_;
  Bell* bell_;
  int row_ = 1;
  int column_ = 1;
  int foreground_ = 7;
  int background_ = 0;
  bool cursorVisible_ = true;
};

}  // namespace platform
