#include "stats/caller_log_lines.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
  for (const char* at = line.data() + std::min(from, line.size());
       static_cast<std::size_t>(end - at) >= text.size();) {
    at = static_cast<const char*>(std::memchr(at, text[0], static_cast<std::size_t>(end - at) - text.size() + 1));
    if (!at) break;
    if (std::memcmp(at + 1, text.data() + 1, text.size() - 1) == 0)
      return static_cast<std::size_t>(at - line.data());
    ++at;
  }
  return std::string_view::npos;
}

// Where the bytes `first` and `second` first stand side by side in `line`
// from `from` on. Every caller line is searched for the logoff texts, and
// the caller's name and city have many a capital O: the pair "Of" is
// looked for sixteen places at a time where the processor has SSE2 (the
// last sixteen taken again from the line's end, so nothing is read past
// it), which leaves few places to compare.
std::size_t FindPair(std::string_view line, char first, char second, std::size_t from) {
  const char* bytes = line.data();
  const std::size_t size = line.size();
  std::size_t at = from;
#if defined(__SSE2__)
  constexpr std::size_t kBlock = 16;
  if (from + kBlock + 1 <= size) {
    const __m128i firsts = _mm_set1_epi8(first);
    const __m128i seconds = _mm_set1_epi8(second);
    auto pairsAt = [&](std::size_t start) {
      __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + start));
      __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + start + 1));
      return _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(here, firsts), _mm_cmpeq_epi8(next, seconds)));
    };
    for (; at + kBlock + 1 <= size; at += kBlock)
      if (int pairs = pairsAt(at)) return at + static_cast<std::size_t>(__builtin_ctz(pairs));
    // The places before `at` held no pair.
    std::size_t last = size - kBlock - 1;
    int pairs = pairsAt(last) & ~((1 << (at - last)) - 1);
    return pairs ? last + static_cast<std::size_t>(__builtin_ctz(pairs)) : std::string_view::npos;
  }
#endif
  for (; at + 1 < size; ++at)
    if (bytes[at] == first && bytes[at + 1] == second) return at;
  return std::string_view::npos;
}

}  // namespace

bool HoldsLogoffText(std::string_view line) {
  for (std::size_t at = FindPair(line, kLogoffStart[0], kLogoffStart[1], 0); at != std::string_view::npos;
       at = FindPair(line, kLogoffStart[0], kLogoffStart[1], at + 1)) {
    std::string_view rest = line.substr(at);
    for (std::string_view text : kLogoffTexts)
      if (rest.starts_with(text)) return true;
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
  return line.substr(start, open - start - 1);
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
