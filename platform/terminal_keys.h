#pragma once
#include <deque>
#include <string>

#include "platform/display.h"

namespace platform {

class TerminalDisplay;

// Keys from the terminal as DOS delivered them (see KeySource). Waiting for
// a key shows the screen first. A pending signal (SIGINT, SIGTERM, SIGHUP)
// ends the wait at once with an empty key, so that the caller raises it.
class TerminalKeys : public KeySource {
 public:
  explicit TerminalKeys(TerminalDisplay& display) : display_(display) {}
  bool KeyWaiting() override;
  std::string ReadKey() override;

 private:
  // Reads what the terminal has within `milliseconds` (-1: none waiting)
  // and queues the keys it stands for, unless the screen is not showing.
  void Poll(int milliseconds);
  void TakeInput(int milliseconds);
  void TakeEscape();
  void TakeSequence();

  TerminalDisplay& display_;
  std::deque<std::string> keys_;
};

// The DOS form of a curses function key (KEY_UP and so on): character 0
// and the scan code, or empty for a key DOS did not have.
std::string DosKeyForCursesKey(int cursesKey);
// The DOS form of an escape sequence "ESC [ parameters final" (or ESC O):
// the arrows, Home, End, Ins, Del, PgUp, PgDn and F1 to F10; else empty.
std::string DosKeyForSequence(const std::string& parameters, char final);
// The DOS form of Alt with a typed character: character 0 and the scan
// code of that key, or empty.
std::string DosKeyForAlt(char32_t character);
// The DOS form of a typed character, or empty when code page 437 has none.
std::string DosKeyForCharacter(char32_t character);

}  // namespace platform
