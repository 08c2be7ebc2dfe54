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

// Escape sequences of the common terminals, for those that curses'
// description of the terminal lacks (a terminal that ignores the keypad
// mode sends the CSI forms): the final byte, or for "~" the number.
struct SequenceKey {
  char final;
  int number;
  unsigned char scanCode;
};
constexpr std::array<SequenceKey, 26> kSequenceKeys{{
    {'A', 0, 72},  {'B', 0, 80},  {'C', 0, 77},  {'D', 0, 75},  {'H', 0, 71},  {'F', 0, 79},
    {'P', 0, 59},  {'Q', 0, 60},  {'R', 0, 61},  {'S', 0, 62},               // F1-F4 (SS3)
    {'~', 1, 71},  {'~', 2, 82},  {'~', 3, 83},  {'~', 4, 79},  {'~', 5, 73}, {'~', 6, 81},
    {'~', 7, 71},  {'~', 8, 79},
    {'~', 15, 63}, {'~', 17, 64}, {'~', 18, 65}, {'~', 19, 66}, {'~', 20, 67}, {'~', 21, 68},
    {'~', 11, 59}, {'~', 12, 60},
}};

}  // namespace

std::string DosKeyForCursesKey(int cursesKey) {
  if (cursesKey == KEY_BACKSPACE) return "\b";
  if (cursesKey == KEY_ENTER) return "\r";
  for (const KeyCode& code : kExtendedKeys)
    if (code.key == cursesKey) return Extended(code.scanCode);
  return {};
}

std::string DosKeyForSequence(const std::string& parameters, char final) {
  // Only the first number counts; a modifier after ";" is not told apart.
  int number = 0;
  for (char c : parameters) {
    if (c < '0' || c > '9') break;
    number = number * 10 + (c - '0');
  }
  for (const SequenceKey& key : kSequenceKeys)
    if (key.final == final && (final != '~' || key.number == number)) return Extended(key.scanCode);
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

void TerminalKeys::TakeSequence() {
  // An escape sequence that curses did not know: its parameters up to the
  // final byte. A key it names is taken, anything else goes unread.
  std::string parameters;
  wint_t c = 0;
  wtimeout(stdscr, 0);
  while (wget_wch(stdscr, &c) == OK) {
    if (c >= 0x40 && c <= 0x7E) {
      if (std::string key = DosKeyForSequence(parameters, static_cast<char>(c)); !key.empty())
        keys_.push_back(key);
      return;
    }
    if (parameters.size() < 16) parameters += static_cast<char>(c);
  }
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
    TakeSequence();
  } else if (std::string alt = DosKeyForAlt(next); !alt.empty()) {
    keys_.push_back(alt);
  } else {
    keys_.push_back("\x1b");
    if (std::string key = DosKeyForCharacter(next); !key.empty()) keys_.push_back(key);
  }
}

void TerminalKeys::TakeInput(int milliseconds) {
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

void TerminalKeys::Poll(int milliseconds) {
  // Keys typed while the terminal is too small to show the screen were
  // typed blind: they are read and dropped, not acted on later.
  std::size_t before = keys_.size();
  TakeInput(milliseconds);
  if (display_.TooSmall()) keys_.resize(before);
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
