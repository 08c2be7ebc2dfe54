/*
 * Writes text as quoted fields with the awkward bytes turned into a percent sign and two
 * hexadecimal digits, and reads lines of such fields back. A written field holds no bare quote or
 * line feed, so text can be cut into lines, and a line into fields, before anything is unescaped.
 */
#include "store/escaped_fields.h"

#include <array>
#include <cstdio>

namespace store {
namespace {

// Bytes from 128 up pass unchanged; the percent sign is escaped so that reading back is
// unambiguous.
constexpr bool NeedsEscape(unsigned char c) { return c == '"' || c == '%' || c < 32 || c == 127; }

// NeedsEscape as a table, one look-up a byte: every name and label of
// PELTRANO.HST's rows is written through it.
constexpr auto kNeedsEscape = [] {
  std::array<bool, 256> table{};
  for (int c = 0; c < 256; ++c) table[static_cast<std::size_t>(c)] = NeedsEscape(static_cast<unsigned char>(c));
  return table;
}();

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::optional<std::string> Unescaped(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // Both digits must be there: "%4" is refused, "%41" gives "A".
    if (i + 2 >= text.size()) return std::nullopt;
    int high = HexValue(text[i + 1]);
    int low = HexValue(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

}  // namespace

void AppendEscapedField(std::string& out, std::string_view text) {
  constexpr char kHex[] = "0123456789ABCDEF";
  out += '"';
  std::size_t plain = 0;  // the start of the bytes not yet appended
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (!kNeedsEscape[c]) [[likely]]
      continue;
    // Plain bytes are copied a run at a time: for "a%b" this appends "a", then "%25" follows, and
    // the append after the loop adds "b".
    out.append(text, plain, i - plain);
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 15];
    plain = i + 1;
  }
  out.append(text, plain, text.size() - plain);
  out += '"';
}

std::string EscapedField(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  AppendEscapedField(out, text);
  return out;
}

std::optional<std::vector<std::string>> EscapedFields(std::string_view line) {
  std::vector<std::string> fields;
  std::size_t at = 0;
  for (;;) {
    // Reached again after each comma, so an empty line and a trailing comma are both refused.
    if (at >= line.size() || line[at] != '"') return std::nullopt;
    std::size_t close = line.find('"', at + 1);
    if (close == std::string_view::npos) return std::nullopt;
    auto text = Unescaped(line.substr(at + 1, close - at - 1));
    if (!text) return std::nullopt;
    fields.push_back(std::move(*text));
    at = close + 1;
    if (at == line.size()) return fields;
    if (line[at] != ',') return std::nullopt;
    ++at;
  }
}

std::vector<std::string_view> TextLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A final line feed starts no further line: "a\n\nb\n" gives "a", "" and "b". The lines are
    // views into the caller's text, which must outlive them.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
  }
  return lines;
}

}  // namespace store
