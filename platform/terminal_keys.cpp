#include "platform/terminal_keys.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <string>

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
  Key dosKey;
};

// Curses key codes and the PC keys they stand for.
constexpr std::array<KeyCode, 27> kCursesKeys{{
    {KEY_BACKSPACE, Key::kBackspace},
    {KEY_ENTER, Key::kEnter},
    {KEY_UP, Key::kUp},
    {KEY_DOWN, Key::kDown},
    {KEY_LEFT, Key::kLeft},
    {KEY_RIGHT, Key::kRight},
    {KEY_HOME, Key::kHome},
    {KEY_END, Key::kEnd},
    {KEY_PPAGE, Key::kPgUp},
    {KEY_NPAGE, Key::kPgDn},
    {KEY_IC, Key::kIns},
    {KEY_DC, Key::kDel},
    {KEY_F(1), Key::Function(1)},
    {KEY_F(2), Key::Function(2)},
    {KEY_F(3), Key::Function(3)},
    {KEY_F(4), Key::Function(4)},
    {KEY_F(5), Key::Function(5)},
    {KEY_F(6), Key::Function(6)},
    {KEY_F(7), Key::Function(7)},
    {KEY_F(8), Key::Function(8)},
    {KEY_F(9), Key::Function(9)},
    {KEY_F(10), Key::Function(10)},
    {KEY_A1, Key::kHome},
    {KEY_A3, Key::kPgUp},
    {KEY_C1, Key::kEnd},
    {KEY_C3, Key::kPgDn},        // keypad
    {KEY_BTAB, Key::kShiftTab},  // Shift+Tab
}};

// Scan codes of the letter and digit keys, for Alt with that key.
constexpr std::array<unsigned char, 26> kLetterScanCodes{
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,  // A to M
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,  // N to Z
};
constexpr std::array<unsigned char, 10> kDigitScanCodes{129, 120, 121, 122, 123, 124, 125, 126, 127, 128};  // 0 to 9

// Escape sequences of the common terminals, for those that curses'
// description of the terminal lacks (a terminal that ignores the keypad
// mode sends the CSI forms): the final byte, or for "~" the number.
struct SequenceKey {
  char final;
  int number;
  Key dosKey;
};
constexpr std::array<SequenceKey, 28> kSequenceKeys{{
    {'A', 0, Key::kUp},          {'B', 0, Key::kDown},         {'C', 0, Key::kRight},       {'D', 0, Key::kLeft},
    {'H', 0, Key::kHome},        {'F', 0, Key::kEnd},          {'P', 0, Key::Function(1)},  {'Q', 0, Key::Function(2)},
    {'R', 0, Key::Function(3)},  {'S', 0, Key::Function(4)},  // F1-F4 (SS3)
    {'~', 1, Key::kHome},        {'~', 2, Key::kIns},          {'~', 3, Key::kDel},         {'~', 4, Key::kEnd},
    {'~', 5, Key::kPgUp},        {'~', 6, Key::kPgDn},         {'~', 7, Key::kHome},        {'~', 8, Key::kEnd},
    {'~', 15, Key::Function(5)}, {'~', 17, Key::Function(6)},  {'~', 18, Key::Function(7)}, {'~', 19, Key::Function(8)},
    {'~', 20, Key::Function(9)}, {'~', 21, Key::Function(10)}, {'~', 11, Key::Function(1)}, {'~', 12, Key::Function(2)},
    {'~', 13, Key::Function(3)}, {'~', 14, Key::Function(4)},
}};

// The numeric keypad in application keypad mode sends ESC O and a final
// byte of its own for each key; the digits are the keypad's digits, as the
// PC gave them with NumLock on.
struct KeypadKey {
  char final;
  Key dosKey;
};
constexpr std::array<KeypadKey, 18> kKeypadKeys{{
    {'p', Key::Plain('0')},
    {'q', Key::Plain('1')},
    {'r', Key::Plain('2')},
    {'s', Key::Plain('3')},
    {'t', Key::Plain('4')},
    {'u', Key::Plain('5')},
    {'v', Key::Plain('6')},
    {'w', Key::Plain('7')},
    {'x', Key::Plain('8')},
    {'y', Key::Plain('9')},
    {'n', Key::Plain('.')},
    {'l', Key::Plain(',')},
    {'k', Key::Plain('+')},
    {'m', Key::Plain('-')},
    {'j', Key::Plain('*')},
    {'o', Key::Plain('/')},
    {'X', Key::Plain('=')},
    {'M', Key::kEnter},
}};

}  // namespace

std::optional<Key> DosKeyForCursesKey(int cursesKey) {
  for (const KeyCode& code : kCursesKeys)
    if (code.key == cursesKey) return code.dosKey;
  return std::nullopt;
}

std::optional<Key> DosKeyForSequence(const std::string& parameters, char final) {
  // Only the first number counts; a modifier after ";" is not told apart.
  int number = 0;
  for (char c : parameters) {
    if (c < '0' || c > '9') break;
    number = number * 10 + (c - '0');
  }
  for (const SequenceKey& key : kSequenceKeys)
    if (key.final == final && (final != '~' || key.number == number)) return key.dosKey;
  return std::nullopt;
}

std::optional<Key> DosKeyForKeypad(char final) {
  for (const KeypadKey& key : kKeypadKeys)
    if (key.final == final) return key.dosKey;
  return std::nullopt;
}

std::optional<Key> DosKeyForAlt(char32_t character) {
  if (character >= 'a' && character <= 'z') return Key::Extended(kLetterScanCodes[character - 'a']);
  if (character >= 'A' && character <= 'Z') return Key::Extended(kLetterScanCodes[character - 'A']);
  if (character >= '0' && character <= '9') return Key::Extended(kDigitScanCodes[character - '0']);
  return std::nullopt;
}

std::optional<Key> DosKeyForCharacter(char32_t character) {
  if (character == 127) return Key::kBackspace;  // what most terminals send for Backspace
  if (character == 0) return std::nullopt;       // Ctrl+Space: no DOS key of one byte
  if (character < 32) return Key::Plain(static_cast<unsigned char>(character));
  int code = Cp437FromUnicode(character);
  if (code < 0) return std::nullopt;
  return Key::Plain(static_cast<unsigned char>(code));
}

namespace {

// A terminal that went away without a SIGHUP (the program was not in its
// session, or the hang-up was not passed on) reads as no key at once, for
// ever: without this a key wait would spin and hold the menu's lock.
bool TerminalHungUp() {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  return poll(&input, 1, 0) == 1 && (input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

// A key that curses names from the terminal's description. The keys of the
// numeric keypad are told by the sequence the terminal sends for them (the
// description names them by their place on the keypad, and its own extra
// names, such as xterm's for keypad 8, have no fixed curses code); the
// other keys by curses' code.
std::optional<Key> DosKeyForTerminalKey(int cursesKey) {
  if (char* bound = keybound(cursesKey, 0)) {
    std::string sequence(bound);
    std::free(bound);
    if (sequence.size() == 3 && sequence[0] == '\x1b' && sequence[1] == 'O')
      if (std::optional<Key> key = DosKeyForKeypad(sequence[2])) return key;
  }
  return DosKeyForCursesKey(cursesKey);
}

}  // namespace

void TerminalKeys::TakeSequence(char introducer) {
  // An escape sequence that curses did not know: its parameters up to the
  // final byte. A key it names is taken, anything else goes unread.
  std::string parameters;
  wint_t c = 0;
  wtimeout(stdscr, 0);
  while (wget_wch(stdscr, &c) == OK) {
    if (c >= 0x40 && c <= 0x7E) {
      char final = static_cast<char>(c);
      std::optional<Key> key = introducer == 'O' ? DosKeyForKeypad(final) : std::nullopt;
      if (!key) key = DosKeyForSequence(parameters, final);
      if (key) keys_.push_back(*key);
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
    keys_.push_back(Key::kEsc);
  } else if (kind == KEY_CODE_YES) {
    keys_.push_back(Key::kEsc);
    if (std::optional<Key> key = DosKeyForTerminalKey(static_cast<int>(next))) keys_.push_back(*key);
  } else if (next == '[' || next == 'O') {
    TakeSequence(static_cast<char>(next));
  } else if (std::optional<Key> alt = DosKeyForAlt(next)) {
    keys_.push_back(*alt);
  } else {
    keys_.push_back(Key::kEsc);
    if (std::optional<Key> key = DosKeyForCharacter(next)) keys_.push_back(*key);
  }
}

void TerminalKeys::TakeInput(int milliseconds) {
  wint_t c = 0;
  wtimeout(stdscr, milliseconds);
  int kind = wget_wch(stdscr, &c);
  if (kind == ERR) {  // nothing within the time, a signal, or no terminal any more
    if (TerminalHungUp()) NoteSignal(SIGHUP);
    return;
  }
  if (kind == KEY_CODE_YES) {
    if (c == KEY_RESIZE) {
      display_.Resized();
      return;
    }
    if (std::optional<Key> key = DosKeyForTerminalKey(static_cast<int>(c))) keys_.push_back(*key);
    return;
  }
  if (c == Key::kEsc.character) {
    TakeEscape();
    return;
  }
  if (std::optional<Key> key = DosKeyForCharacter(c)) keys_.push_back(*key);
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

std::optional<Key> TerminalKeys::ReadKey() {
  display_.Flush();
  while (keys_.empty()) {
    if (PendingSignal() || !display_.Active()) return std::nullopt;
    Poll(kWakeUpMilliseconds);
  }
  Key key = keys_.front();
  keys_.pop_front();
  return key;
}

}  // namespace platform
