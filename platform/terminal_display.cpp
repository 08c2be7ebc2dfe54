#include "platform/terminal_display.h"

#include <langinfo.h>
#include <time.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "platform/cp437.h"
#include "platform/curses_wide.h"
#include "platform/host.h"

namespace platform {
namespace {

constexpr auto kFrameInterval = std::chrono::microseconds(16667);  // 60 frames a second
constexpr int kCells = kScreenRows * kScreenColumns;
constexpr int kChangesPerClockReading = 8;

// PC colour numbers 0 to 7 in curses' numbering (the PC has blue at 1 and
// red at 4, curses the other way round); 8 to 15 are their bright forms.
constexpr short kCursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
// The same in ANSI SGR numbering, for the screen left behind at the end.
constexpr int kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

short CursesColour(int pcColour) {
  return static_cast<short>(kCursesColour[pcColour & 7] + (pcColour & 8));
}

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
  return value != nullptr && value != reinterpret_cast<const char*>(-1) && *value != '\0';
}

}  // namespace

TerminalDisplay::~TerminalDisplay() {
  if (active_ && !suspended_) LeaveFullScreen();
}

bool TerminalDisplay::Start() {
  started_ = true;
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
  nonl();    // Enter reads as 13
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  set_escdelay(25);
  colours_ = has_colors() && start_color() == OK;
  sixteenColours_ = colours_ && COLORS >= 16;
  blink_ = (termattrs() & A_BLINK) != 0;
  alternateScreen_ = Capability("smcup");
  pairs_.fill(0);
  nextPair_ = 1;
  active_ = true;
  redrawAll_ = true;
  return true;
}

TerminalDisplay::TimePoint TerminalDisplay::Now() {
  // The coarse clock is read without a system call and costs a few
  // nanoseconds; its resolution of a few milliseconds is plenty for frames.
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return TimePoint(std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec));
}

void TerminalDisplay::Changed() {
  // A long run calls this for every line it reads: the clock is read for
  // the first change after a presentation, then for every eighth one.
  bool first = !pending_;
  pending_ = true;
  if (!first && ++changesUnchecked_ < kChangesPerClockReading) return;
  changesUnchecked_ = 0;
  TimePoint now = Now();
  if (!active_) {
    if (started_) return;
    // Not yet shown: a program that ends within one frame never takes
    // over the terminal.
    if (firstChange_ == TimePoint{}) {
      firstChange_ = now;
      return;
    }
    if (now - firstChange_ < kFrameInterval) return;
  } else if (now - lastPresent_ < kFrameInterval) {
    return;
  }
  Present();
}

void TerminalDisplay::Flush() { Present(); }

void TerminalDisplay::Resized() {
  redrawAll_ = true;
  Present();
}

void TerminalDisplay::Present() {
  if (suspended_) return;
  if (!active_ && (started_ || !Start())) return;
  pending_ = false;
  lastPresent_ = Now();
  if (LINES < kScreenRows || COLS < kScreenColumns) {
    PresentTooSmall();
    return;
  }
  if (tooSmall_ || redrawAll_) {
    tooSmall_ = false;
    erase();
    clearok(curscr, TRUE);
    redrawAll_ = true;
  }
  const auto& cells = TheHost().video().Cells();
  for (int i = 0; i < kCells; ++i) {
    if (redrawAll_ || cells[i] != shown_[i]) {
      DrawCell(i, cells[i]);
      shown_[i] = cells[i];
    }
  }
  redrawAll_ = false;
  const Console& console = TheHost().console();
  if (console.CursorVisible() != shownCursorVisible_) {
    shownCursorVisible_ = console.CursorVisible();
    curs_set(shownCursorVisible_ ? 1 : 0);
  }
  // Drawing moves curses' cursor; it is put back where the console has it.
  move(console.Row() - 1, console.Column() - 1);
  refresh();
}

void TerminalDisplay::PresentTooSmall() {
  tooSmall_ = true;
  erase();
  std::string message = "Peltrano needs a terminal of at least 80 x 25 characters; this one is " +
                        std::to_string(COLS) + " x " + std::to_string(LINES) +
                        ". Please make it larger.";
  mvaddstr(0, 0, message.c_str());
  refresh();
}

void TerminalDisplay::DrawCell(int index, VideoBuffer::Cell cell) {
  short pair = 0;
  attr_t attributes = AttributesFor(VideoBuffer::AttributeOf(cell), pair);
  wchar_t glyph[2] = {static_cast<wchar_t>(Cp437Glyph(VideoBuffer::CharacterOf(cell))), L'\0'};
  cchar_t character;
  setcchar(&character, glyph, attributes, pair, nullptr);
  mvadd_wch(index / kScreenColumns, index % kScreenColumns, &character);
}

// Bit 7 blinks where the terminal can blink; where it cannot, it shows as
// a bright background if there are 16 colours (the PC's other reading of
// that bit), else it is dropped. With 8 colours a bright foreground is the
// bold form of its colour. Without colours, black on a coloured background
// shows reversed and a bright foreground bold.
int TerminalDisplay::AttributesFor(unsigned char attribute, short& pair) {
  int foreground = attribute & 15;
  int background = (attribute >> 4) & 7;
  int result = A_NORMAL;
  if (attribute & 128) {
    if (blink_)
      result |= A_BLINK;
    else if (sixteenColours_)
      background += 8;
  }
  pair = 0;
  if (!colours_) {
    if (background != 0 && (foreground & 7) == 0) result |= A_REVERSE;
    if (foreground & 8) result |= A_BOLD;
    return result;
  }
  if (!sixteenColours_ && (foreground & 8)) {
    result |= A_BOLD;
    foreground &= 7;
  }
  pair = PairFor(foreground, background);
  return result;
}

short TerminalDisplay::PairFor(int foreground, int background) {
  int key = foreground + 16 * background;
  if (pairs_[key]) return pairs_[key];
  if (nextPair_ < COLOR_PAIRS &&
      init_pair(nextPair_, CursesColour(foreground), CursesColour(background)) == OK) {
    pairs_[key] = nextPair_++;
    return pairs_[key];
  }
  // Out of pairs (a terminal with few of them): the dark form, if it has one.
  int darker = (foreground & 7) + 16 * (background & 7);
  return pairs_[darker];
}

void TerminalDisplay::Suspend() {
  if (!active_ || suspended_) return;
  Present();
  suspended_ = true;
  endwin();
}

void TerminalDisplay::Resume() {
  if (!suspended_) return;
  suspended_ = false;
  redrawAll_ = true;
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
  const auto& cells = TheHost().video().Cells();
  for (int row = 0; row < kScreenRows; ++row) {
    int current = -1;
    for (int column = 0; column < kScreenColumns; ++column) {
      VideoBuffer::Cell cell = cells[row * kScreenColumns + column];
      int attribute = VideoBuffer::AttributeOf(cell);
      if (attribute != current) {
        current = attribute;
        int foreground = attribute & 15;
        int background = (attribute >> 4) & 7;
        bool blink = attribute & 128;
        if (blink && !blink_ && sixteenColours_) background += 8;
        out += "\x1b[0";
        if (colours_) {
          if (foreground & 8)
            out += sixteenColours_ ? ";" + std::to_string(90 + kAnsiColour[foreground & 7])
                                   : ";1;" + std::to_string(30 + kAnsiColour[foreground & 7]);
          else
            out += ";" + std::to_string(30 + kAnsiColour[foreground]);
          out += ";" + std::to_string((background & 8 ? 100 : 40) + kAnsiColour[background & 7]);
        } else {
          if (background != 0 && (foreground & 7) == 0) out += ";7";
          if (foreground & 8) out += ";1";
        }
        if (blink && blink_) out += ";5";
        out += "m";
      }
      AppendGlyphUtf8(out, VideoBuffer::CharacterOf(cell));
    }
    out += "\x1b[0m\r\n";
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
}

}  // namespace platform
