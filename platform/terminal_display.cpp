#include "platform/terminal_display.h"

#include <langinfo.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/curses_wide.h"
#include "platform/terminal_colours.h"
#include "platform/terminal_type.h"

namespace platform {
namespace {

constexpr std::int64_t kFrameMicroseconds = 16667;  // 60 frames a second
constexpr int kCells = kScreenRows * kScreenColumns;
constexpr int kChangesPerClockReading = 8;

// Whatever way the program leaves, the terminal must not stay in
// full-screen mode.
bool fullScreenOn = false;

void LeaveFullScreen() {
  if (fullScreenOn) {
    fullScreenOn = false;
    endwin();
  }
}

void UseUtf8Locale() {
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) return;
  // Glyphs need UTF-8; a terminal set to anything else still shows them
  // best this way in practice.
  if (!std::setlocale(LC_CTYPE, "C.UTF-8")) std::setlocale(LC_CTYPE, "");
}

bool Capability(const char* name) {
  const char* value = tigetstr(const_cast<char*>(name));
  // terminfo says "not a string capability" with (char*)-1.
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  return value != nullptr && value != reinterpret_cast<const char*>(-1) && *value != '\0';
}

}  // namespace

std::string TerminalDisplay::TerminalProblem() const { return TerminalTypeProblem(); }

TerminalDisplay::~TerminalDisplay() {
  if (active_ && !suspended_) LeaveFullScreen();
}

bool TerminalDisplay::Start() {
  started_ = true;
  // A terminal that cannot be driven is left alone: escape sequences would
  // only garble it.
  if (!TerminalProblem().empty()) return false;
  UseUtf8Locale();
  if (!newterm(nullptr, stdout, stdin)) return false;
  fullScreenOn = true;
  static bool handlersInstalled = false;
  if (!handlersInstalled) {
    handlersInstalled = true;
    std::atexit(LeaveFullScreen);
    static std::terminate_handler previous = std::set_terminate([] {
      LeaveFullScreen();
      if (previous) previous();
      std::abort();
    });
  }
  cbreak();  // Ctrl+C stays an interrupt
  noecho();
  nonl();  // Enter reads as 13
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  set_escdelay(25);
  bool colours = has_colors() && start_color() == OK;
  caps_.colours = !colours ? 0 : COLORS >= 16 ? 16 : 8;
  caps_.blink = (termattrs() & A_BLINK) != 0;
  alternateScreen_ = Capability("smcup");
  // Curses' own first refresh (the alternate screen, cleared) comes now,
  // before anything is drawn; curses draws nothing after it, since stdscr
  // is never written.
  refresh();
  active_ = true;
  redrawAll_ = true;
  return true;
}

void TerminalDisplay::Changed() {
  // A long run calls this for every 64th line it reads: the clock is read
  // for the first change after a presentation, then for every eighth one.
  if (pending_ && --changesUnchecked_ > 0) return;
  pending_ = true;
  changesUnchecked_ = kChangesPerClockReading;
  std::int64_t now = clock_.SteadyMicroseconds();
  if (!active_) {
    if (started_) return;
    // Not yet shown: a program that ends within one frame never takes
    // over the terminal.
    if (firstChange_ < 0) {
      firstChange_ = now;
      return;
    }
    if (now - firstChange_ < kFrameMicroseconds) return;
  } else if (now - lastPresent_ < kFrameMicroseconds) {
    return;
  }
  Present();
}

void TerminalDisplay::Flush() { Present(); }

void TerminalDisplay::Resized() {
  // Curses has marked its own (empty) screen for a repaint after the
  // resize: let it happen now, then draw ours over it.
  if (active_ && !suspended_) refresh();
  redrawAll_ = true;
  Present();
}

void TerminalDisplay::Present() {
  if (suspended_) return;
  if (!active_ && (started_ || !Start())) return;
  CatchUp();
  pending_ = false;
  lastPresent_ = clock_.SteadyMicroseconds();
  if (LINES < kScreenRows || COLS < kScreenColumns) {
    PresentTooSmall();
    return;
  }
  std::string out;
  if (tooSmall_ || redrawAll_) {
    tooSmall_ = false;
    redrawAll_ = true;
    out += "\x1b[0m\x1b[2J";
    shownAttribute_ = -1;
  }
  // The changed cells are sent with cursor moves and colour changes only
  // where they are needed. The terminal is never asked to scroll or to move
  // lines: some emulators carry such commands out differently or not at
  // all, and their screen would stay out of step with the buffer.
  const auto& cells = Video().Cells();
  int expected = -1;  // the cell the terminal's cursor stands on after the last glyph
  for (int i = 0; i < kCells; ++i) {
    if (!redrawAll_ && cells[i] == shown_[i]) continue;
    if (i != expected) out += MoveTo(i / kScreenColumns + 1, i % kScreenColumns + 1);
    int attribute = VideoBuffer::AttributeOf(cells[i]);
    if (attribute != shownAttribute_) {
      out += SgrForAttribute(attribute, caps_);
      shownAttribute_ = attribute;
    }
    AppendGlyphUtf8(out, VideoBuffer::CharacterOf(cells[i]));
    shown_[i] = cells[i];
    // After the last column the cursor waits to wrap: always move anew.
    expected = (i + 1) % kScreenColumns == 0 ? -1 : i + 1;
  }
  redrawAll_ = false;
  const Console& console = Cursor();
  if (console.CursorVisible() != shownCursorVisible_ || !cursorStateSent_) {
    shownCursorVisible_ = console.CursorVisible();
    cursorStateSent_ = true;
    out += shownCursorVisible_ ? "\x1b[?25h" : "\x1b[?25l";
  }
  out += MoveTo(console.Row(), console.Column());
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fflush(stdout);
}

std::string TerminalDisplay::MoveTo(int row, int column) {
  char text[24];
  std::snprintf(text, sizeof text, "\x1b[%d;%dH", row, column);
  return text;
}

void TerminalDisplay::PresentTooSmall() {
  tooSmall_ = true;
  shownAttribute_ = -1;
  std::string message = "Peltrano needs a terminal of at least 80 x 25 characters; this one is " +
                        std::to_string(COLS) + " x " + std::to_string(LINES) + ". Please make it larger.";
  if (static_cast<int>(message.size()) > COLS * LINES) message.resize(COLS * LINES);
  std::string out = "\x1b[0m\x1b[2J\x1b[H" + message;
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fflush(stdout);
}

void TerminalDisplay::Suspend() {
  if (!active_ || suspended_) return;
  Present();
  suspended_ = true;
  endwin();
  if (!tooSmall_) HandOverScreen();
}

void TerminalDisplay::HandOverScreen() const {
  // The command interpreter runs on the normal screen, which the screen
  // drawn for it (its heading and how to come back) never reached when it
  // was drawn on the alternate one: it is written there once more. Either
  // way the interpreter starts at the console's cursor, below that text,
  // not at the bottom line where curses leaves the cursor.
  std::string out;
  if (alternateScreen_) {
    out += "\x1b[0m\x1b[2J";
    for (int row = 0; row < kScreenRows; ++row) {
      out += MoveTo(row + 1, 1);
      AppendRow(out, row);
    }
  }
  const Console& console = Cursor();
  out += "\x1b[0m" + MoveTo(console.Row(), console.Column()) + "\x1b[?25h";
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fflush(stdout);
}

void TerminalDisplay::Resume() {
  if (!suspended_) return;
  suspended_ = false;
  refresh();  // back to full-screen mode (curses' empty screen first)
  redrawAll_ = true;
  cursorStateSent_ = false;  // the shell may have shown or hidden it
  Present();
}

void TerminalDisplay::Shutdown() {
  if (!active_) return;
  bool wasSuspended = suspended_;
  suspended_ = false;
  if (!wasSuspended) Present();
  active_ = false;
  fullScreenOn = false;
  if (!wasSuspended) endwin();
  // The last screen stays in sight: the alternate screen that held it is
  // gone, so it is written once more on the normal one.
  if (alternateScreen_ && !tooSmall_ && !wasSuspended)
    WriteFinalScreen();
  else
    std::fputs("\r\n", stdout);
  std::fflush(stdout);
}

void TerminalDisplay::WriteFinalScreen() const {
  std::string out = "\r";
  for (int row = 0; row < kScreenRows; ++row) {
    AppendRow(out, row);
    out += "\x1b[0m\r\n";
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
}

void TerminalDisplay::AppendRow(std::string& out, int row) const {
  const auto& cells = Video().Cells();
  int current = -1;
  for (int column = 0; column < kScreenColumns; ++column) {
    VideoBuffer::Cell cell = cells[row * kScreenColumns + column];
    int attribute = VideoBuffer::AttributeOf(cell);
    if (attribute != current) {
      current = attribute;
      out += SgrForAttribute(attribute, caps_);
    }
    AppendGlyphUtf8(out, VideoBuffer::CharacterOf(cell));
  }
}

}  // namespace platform
