#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace store {

// Lines of quoted fields for the files of the /I runs (PELTRANO.POS,
// PELTRANO.JNL): like a pair file, but any text survives, because the double
// quote, the percent sign and the control characters are written as "%" and
// two hexadecimal digits.
std::string EscapedField(std::string_view text);  // with its quotes
// The same, appended to `out` (a large file's lines without temporaries).
void AppendEscapedField(std::string& out, std::string_view text);

// A line's fields, or nothing when the line is not of that form.
std::optional<std::vector<std::string>> EscapedFields(std::string_view line);

// The lines of a text, CR LF or LF ended; a last line without an end counts.
std::vector<std::string_view> TextLines(std::string_view text);

}  // namespace store
