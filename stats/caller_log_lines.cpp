#include "stats/caller_log_lines.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/text.h"

namespace stats {
namespace {

constexpr std::string_view kSeparatorStart = "******";
constexpr std::string_view kMessageLeft = "Message Left:";

// The texts of a logoff line. They share their first four characters, which
// lets one pass over the line find any of them.
constexpr std::string_view kLogoffTexts[] = {"Off Abnormally", "Off Normally", "Off Automatically"};
constexpr std::string_view kLogoffStart = "Off ";

// Where `text` first occurs in `line` from `from` on. Its first character is
// looked for with memchr and the rest compared where it stands: on the short
// lines of a caller log that is faster than a general substring search.
std::size_t Find(std::string_view line, std::string_view text, std::size_t from = 0) {
  const char* end = line.data() + line.size();
  for (const char* at = line.data() + std::min(from, line.size()); static_cast<std::size_t>(end - at) >= text.size();) {
    at = static_cast<const char*>(std::memchr(at, text[0], static_cast<std::size_t>(end - at) - text.size() + 1));
    if (!at) break;
    if (std::memcmp(at + 1, text.data() + 1, text.size() - 1) == 0) return static_cast<std::size_t>(at - line.data());
    ++at;
  }
  return std::string_view::npos;
}

// Whether the four bytes at `bytes` begin `text`: one comparison of a word,
// before a whole text is compared (through a call to memcmp).
bool SameFour(const char* bytes, std::string_view text) {
  std::uint32_t four, textFour;
  std::memcpy(&four, bytes, 4);
  std::memcpy(&textFour, text.data(), 4);
  return four == textFour;
}

// The line holds a logoff text from `at`.
bool LogoffTextAt(std::string_view line, std::size_t at) {
  if (at >= line.size() || line.size() - at < kLogoffTexts[1].size() || !SameFour(line.data() + at, kLogoffStart))
    return false;
  const std::string_view rest = line.substr(at);
  for (std::string_view text : kLogoffTexts)
    if (rest.starts_with(text)) return true;
  return false;
}

// The line holds "Message Left:" from `at`.
bool MessageTextAt(std::string_view line, std::size_t at) {
  return at < line.size() && line.size() - at >= kMessageLeft.size() && SameFour(line.data() + at, kMessageLeft) &&
         line.substr(at).starts_with(kMessageLeft);
}

}  // namespace

bool HoldsLogoffText(std::string_view line) {
  // Every text begins with "Off ". Caller lines are mostly capitals and
  // digits and a line of a call has few a lower-case "f": the pair "ff" is
  // looked for by its first "f", and only there is the rest compared.
  const char* const bytes = line.data();
  const std::size_t size = line.size();
  for (std::size_t at = 1; at + 2 < size;) {
    const void* found = std::memchr(bytes + at, kLogoffStart[1], size - 2 - at);
    if (!found) return false;
    at = static_cast<std::size_t>(static_cast<const char*>(found) - bytes);
    if (bytes[at + 1] == 'f' && bytes[at - 1] == 'O' && LogoffTextAt(line, at - 1)) return true;
    ++at;
  }
  return false;
}

namespace {

bool HoldsParenthesisFrom(std::string_view line, int column) {
  std::size_t start = static_cast<std::size_t>(column - 1);
  return start < line.size() && line.find('(', start) != std::string_view::npos;
}

// The columns from `column` up to two before the character at `end`.
std::string FieldBefore(std::string_view line, int column, std::size_t end) {
  std::size_t start = static_cast<std::size_t>(column - 1);
  if (end < start + 2) return {};
  return core::UpperCase(line.substr(start, end - start - 1));
}

struct LineKindTest {
  LineKind kind;
  bool (*applies)(std::string_view line, int nameColumn);
};

// Tested in this order; the first that applies decides.
constexpr LineKindTest kLineKinds[] = {
    {LineKind::kSeparator, [](std::string_view line, int) { return line.starts_with(kSeparatorStart); }},
    {LineKind::kLogoff, [](std::string_view line, int) { return HoldsLogoffText(line); }},
    {LineKind::kSixBlank, [](std::string_view line, int) { return BeginsWithSixBlanks(line); }},
    {LineKind::kCaller, [](std::string_view line, int column) { return HoldsParenthesisFrom(line, column); }},
};

static_assert(kAltNameColumn > kNameColumn);

}  // namespace

int NameColumn(bool altLogLayout) { return altLogLayout ? kAltNameColumn : kNameColumn; }

LineKind KindOfLine(std::string_view line, int nameColumn) {
  for (const LineKindTest& test : kLineKinds)
    if (test.applies(line, nameColumn)) return test.kind;
  return LineKind::kOther;
}

bool RecordsMessage(std::string_view line) { return Find(line, kMessageLeft) != std::string_view::npos; }

CallLineKind KindOfCallLine(std::string_view line) {
  // Both texts hold a lower-case "f", which a line of a call seldom holds
  // elsewhere: one search for it finds either ("ff" of "Off ", "ft" of
  // "Left:"), where looking for each text would search the line twice.
  constexpr std::size_t kLeftF = kMessageLeft.find('f');
  const char* const bytes = line.data();
  const std::size_t size = line.size();
  bool message = false;
  for (std::size_t at = 0; at + 1 < size; ++at) {
    const void* found = std::memchr(bytes + at, 'f', size - 1 - at);
    if (!found) break;
    at = static_cast<std::size_t>(static_cast<const char*>(found) - bytes);
    if (bytes[at + 1] == 'f') {
      if (at > 0 && LogoffTextAt(line, at - 1)) return CallLineKind::kLogoff;
    } else if (!message && bytes[at + 1] == 't' && at >= kLeftF) {
      message = MessageTextAt(line, at - kLeftF);
    }
  }
  return message ? CallLineKind::kMessage : CallLineKind::kOther;
}

std::string CallerName(std::string_view line, int nameColumn) {
  return core::UpperCase(CallerNameColumns(line, nameColumn));
}

std::size_t OpeningParenthesis(std::string_view line, int nameColumn) {
  std::size_t start = static_cast<std::size_t>(nameColumn - 1);
  if (start >= line.size()) return std::string_view::npos;
  const void* found = std::memchr(line.data() + start, '(', line.size() - start);
  return found ? static_cast<std::size_t>(static_cast<const char*>(found) - line.data()) : std::string_view::npos;
}

std::string_view CallerNameColumns(std::string_view line, int nameColumn, std::size_t open) {
  std::size_t start = static_cast<std::size_t>(nameColumn - 1);
  if (open == std::string_view::npos || open < start + 2) return {};
  return std::string_view(line.data() + start, open - start - 1);  // within the line: `open` is in it
}

std::string_view CallerNameColumns(std::string_view line, int nameColumn) {
  return CallerNameColumns(line, nameColumn, OpeningParenthesis(line, nameColumn));
}

bool ConferenceLabelColumns(std::string_view line, std::string_view& columns) {
  const std::size_t start = static_cast<std::size_t>(kLabelColumn - 1);
  std::size_t end = start;
  while (end < line.size() && line[end] != '#' && line[end] != '(') ++end;
  if (end >= line.size()) return false;
  columns = end < start + 2 ? std::string_view() : line.substr(start, end - start - 1);
  return true;
}

bool ConferenceLabel(std::string_view line, std::string& label) {
  std::size_t start = static_cast<std::size_t>(kLabelColumn - 1);
  std::size_t end = start;
  while (end < line.size() && line[end] != '#' && line[end] != '(') ++end;
  if (end >= line.size()) return false;
  label = FieldBefore(line, kLabelColumn, end);
  return true;
}

}  // namespace stats
