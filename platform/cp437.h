#pragma once
#include <string>
#include <string_view>

namespace platform {

// The Unicode character that shows a code page 437 byte on a terminal.
char32_t Cp437Glyph(unsigned char code);

// The code page 437 byte of a typed character: printable ASCII as itself,
// the other characters of bytes 128 to 255 by their glyph; -1 when the
// character has no place there. The glyphs of the control codes are not
// taken back: typing one must not act as a control key.
int Cp437FromUnicode(char32_t character);

void AppendGlyphUtf8(std::string& out, unsigned char code);

// Text for the terminal's normal screen: every byte as its glyph in UTF-8,
// line feeds alone kept as line breaks, so no byte reaches the terminal raw.
std::string Cp437TextToUtf8(std::string_view text);

}  // namespace platform
