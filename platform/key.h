#pragma once

namespace platform {

// A key as the PC keyboard delivered it: a plain key is one code page 437
// character; an extended key (arrows, Home, function keys, Alt with a
// letter) has character 0 and the scan code of the key that was pressed.
struct Key {
  unsigned char character = 0;
  unsigned char scanCode = 0;  // extended keys only

  static constexpr Key Plain(unsigned char character) { return {character, 0}; }
  static constexpr Key Extended(unsigned char scanCode) { return {0, scanCode}; }
  // F1 to F10.
  static constexpr Key Function(int number) { return Extended(static_cast<unsigned char>(58 + number)); }

  constexpr bool extended() const { return character == 0; }
  friend constexpr bool operator==(const Key&, const Key&) = default;

  static const Key kBackspace, kTab, kEnter, kEsc;
  static const Key kUp, kDown, kLeft, kRight, kHome, kEnd, kPgUp, kPgDn, kIns, kDel, kShiftTab;
};

inline constexpr Key Key::kBackspace = Key::Plain(8);
inline constexpr Key Key::kTab = Key::Plain(9);
inline constexpr Key Key::kEnter = Key::Plain(13);
inline constexpr Key Key::kEsc = Key::Plain(27);

inline constexpr Key Key::kUp = Key::Extended(72);
inline constexpr Key Key::kDown = Key::Extended(80);
inline constexpr Key Key::kLeft = Key::Extended(75);
inline constexpr Key Key::kRight = Key::Extended(77);
inline constexpr Key Key::kHome = Key::Extended(71);
inline constexpr Key Key::kEnd = Key::Extended(79);
inline constexpr Key Key::kPgUp = Key::Extended(73);
inline constexpr Key Key::kPgDn = Key::Extended(81);
inline constexpr Key Key::kIns = Key::Extended(82);
inline constexpr Key Key::kDel = Key::Extended(83);
inline constexpr Key Key::kShiftTab = Key::Extended(15);

}  // namespace platform
