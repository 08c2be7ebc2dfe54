#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "core/text.h"

namespace report {

// A stored text (code page 437) as UTF-8 for the exports: every byte as the
// glyph the screen shows for it, the control codes included (byte 1 is
// U+263A, byte 0 a blank), so a name never puts a control character, a line
// end or an invalid UTF-8 sequence into a file meant for other programs.
std::string ExportText(std::string_view cp437);

// The ISO 8601 form (YYYY-MM-DD) of a valid MM-DD-YYYY date, leap years
// counted; nothing for any other text.
std::optional<std::string> IsoDate(std::string_view date);

// A date for the exports: its ISO form when it is a valid date, otherwise
// the text as it is (in UTF-8), since the start date may have been typed or
// edited by hand.
std::string ExportDate(std::string_view date);

// A title for the exports from the command line or a folder's path (the
// host's bytes, meant as UTF-8): valid UTF-8 is kept, a byte that is not
// becomes U+FFFD and a control character a blank, so the title can never
// break the form it is written into.
std::string ExportTitle(std::string_view bytes);

// Three digits of a position: the number the program gives its statistics
// file, and how the exports name a user's place in the list ("001").
std::string UserNumber(int position);

}  // namespace report
