#include "platform/terminal_keys.h"

#include <array>

#include "platform/cp437.h"
#include "platform/curses_wide.h"
#include "platform/signals.h"
#include "platform/terminal_display.h"

namespace platform {
namespace {

// A blocking read wakes up this often to notice a signal.
constexpr int kWakeUpMilliseconds = 50;

struct KeyCode {
  int key;
  unsigned char scanCode;
};

// Curses key codes and the scan codes of the PC keys they stand for.
const std::array<KeyCode, 25> kExtendedKeys{{
    {KEY_UP, 72},    {KEY_DOWN, 80},  {KEY_LEFT, 75},  {KEY_RIGHT, 77},
    {KEY_HOME, 71},  {KEY_END, 79},   {KEY_PPAGE, 73}, {KEY_NPAGE, 81},
    {KEY_IC, 82},    {KEY_DC, 83},
    {KEY_F(1), 59},  {KEY_F(2), 60},  {KEY_F(3), 61},  {KEY_F(4), 62},  {KEY_F(5), 63},
    {KEY_F(6), 64},  {KEY_F(7), 65},  {KEY_F(8), 66},  {KEY_F(9), 67},  {KEY_F(10), 68},
    {KEY_A1, 71},    {KEY_A3, 73},    {KEY_C1, 79},    {KEY_C3, 81},    // keypad corners
    {KEY_BTAB, 15},                                                      // Shift+Tab
}};

// Scan codes of the letter and digit keys, for Alt with that key.
constexpr std::array<unsigned char, 26> kLetterScanCodes{
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,  // A to M
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,  // N to Z
};
constexpr std::array<unsigned char, 10> kDigitScanCodes{129, 120, 121, 122, 123,
                                                        124, 125, 126, 127, 128};  // 0 to 9

std::string Extended(unsigned char scanCode) { return std::string{'\0', static_cast<char>(scanCode)}; }

}  // namespace

std::string DosKeyForCursesKey(int cursesKey) {
  if (cursesKey == KEY_BACKSPACE) return "\b";
  if (cursesKey == KEY_ENTER) return "\r";
  for (const KeyCode& code : kExtendedKeys)
    if (code.key == cursesKey) return Extended(code.scanCode);
  return {};
}

std::string DosKeyForAlt(char32_t character) {
  if (character >= 'a' && character <= 'z') return Extended(kLetterScanCodes[character - 'a']);
  if (character >= 'A' && character <= 'Z') return Extended(kLetterScanCodes[character - 'A']);
  if (character >= '0' && character <= '9') return Extended(kDigitScanCodes[character - '0']);
  return {};
}

std::string DosKeyForCharacter(char32_t character) {
  if (character == 127) return "\b";  // what most terminals send for Backspace
  if (character == 0) return {};       // Ctrl+Space: no DOS key of one byte
  if (character < 32) return std::string(1, static_cast<char>(character));
  int code = Cp437FromUnicode(character);
  if (code < 0) return {};
  return std::string(1, static_cast<char>(code));
}

void TerminalKeys::SkipSequence() {
  // An escape sequence the terminal description does not know: its
  // parameters and final byte go unread by the program.
  wint_t c = 0;
  wtimeout(stdscr, 0);
  while (wget_wch(stdscr, &c) == OK)
    if (c >= 0x40 && c <= 0x7E) break;
}

void TerminalKeys::TakeEscape() {
  // curses has already waited ESCDELAY (25 ms) for a sequence to follow
  // Esc; whatever came within it is in its buffer now.
  wint_t next = 0;
  wtimeout(stdscr, 0);
  int kind = wget_wch(stdscr, &next);
  if (kind == ERR) {
    keys_.push_back("\x1b");
  } else if (kind == KEY_CODE_YES) {
    keys_.push_back("\x1b");
    if (std::string key = DosKeyForCursesKey(static_cast<int>(next)); !key.empty()) keys_.push_back(key);
  } else if (next == '[' || next == 'O') {
    SkipSequence();
  } else if (std::string alt = DosKeyForAlt(next); !alt.empty()) {
    keys_.push_back(alt);
  } else {
    keys_.push_back("\x1b");
    if (std::string key = DosKeyForCharacter(next); !key.empty()) keys_.push_back(key);
  }
}

void TerminalKeys::Poll(int milliseconds) {
  wint_t c = 0;
  wtimeout(stdscr, milliseconds);
  int kind = wget_wch(stdscr, &c);
  if (kind == ERR) return;  // nothing within the time, or a signal
  if (kind == KEY_CODE_YES) {
    if (c == KEY_RESIZE) {
      display_.Resized();
      return;
    }
    if (std::string key = DosKeyForCursesKey(static_cast<int>(c)); !key.empty()) keys_.push_back(key);
    return;
  }
  if (c == 27) {
    TakeEscape();
    return;
  }
  if (std::string key = DosKeyForCharacter(c); !key.empty()) keys_.push_back(key);
}

bool TerminalKeys::KeyWaiting() {
  if (keys_.empty()) {
    display_.Flush();
    if (display_.Active()) Poll(0);
  }
  return !keys_.empty();
}

std::string TerminalKeys::ReadKey() {
  display_.Flush();
  while (keys_.empty()) {
    if (PendingSignal() || !display_.Active()) return {};
    Poll(kWakeUpMilliseconds);
  }
  std::string key = keys_.front();
  keys_.pop_front();
  return key;
}

}  // namespace platform
