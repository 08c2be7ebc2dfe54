#pragma once
#include <deque>
#include <optional>
#include <string>

#include "platform/display.h"

namespace platform {

class TerminalDisplay;

// Keys from the terminal as DOS delivered them (see KeySource). Waiting for
// a key shows the screen first. A pending signal (SIGINT, SIGTERM, SIGHUP)
// ends the wait at once with no key, so that the caller raises it.
class TerminalKeys : public KeySource {
 public:
  explicit TerminalKeys(TerminalDisplay& display) : display_(display) {}
  bool KeyWaiting() override;
  std::optional<Key> ReadKey() override;

 private:
  // Reads what the terminal has within `milliseconds` (-1: none waiting)
  // and queues the keys it stands for, unless the screen is not showing.
  void Poll(int milliseconds);
  void TakeInput(int milliseconds);
  void TakeEscape();
  void TakeSequence(char introducer);

  TerminalDisplay& display_;
  std::deque<Key> keys_;
};

// The DOS key of a curses function key (KEY_UP and so on): mostly an
// extended key; none for a key DOS did not have.
std::optional<Key> DosKeyForCursesKey(int cursesKey);
// The DOS key of an escape sequence "ESC [ parameters final" (or ESC O):
// the arrows, Home, End, Ins, Del, PgUp, PgDn and F1 to F10; else none.
std::optional<Key> DosKeyForSequence(const std::string& parameters, char final);
// The DOS key of a numeric keypad key by the final byte of "ESC O final",
// which it sends in the application keypad mode that curses' keypad mode
// switches on: the digits, operators and Enter of the keypad; else none.
std::optional<Key> DosKeyForKeypad(char final);
// The DOS key of Alt with a typed character: the extended key with the scan
// code of that key, or none.
std::optional<Key> DosKeyForAlt(char32_t character);
// The DOS key of a typed character, or none when code page 437 has none.
std::optional<Key> DosKeyForCharacter(char32_t character);

}  // namespace platform
