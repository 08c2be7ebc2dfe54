#pragma once
#include <string>
#include <string_view>

namespace platform {

// Letter case of plain ASCII: the rule of DOS file names and of the
// command line's options. (The text of the caller log and of user names
// also upper-cases accented letters: core::UpperCase.)
constexpr char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

inline std::string UpperAscii(std::string text) {
  for (char& c : text) c = UpperAscii(c);
  return text;
}

constexpr bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  return true;
}

}  // namespace platform
