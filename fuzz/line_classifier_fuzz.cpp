// Caller-log lines of any content: the kind, the caller's name and the
// conference label, held against the table of line kinds as written here
// once more, plainly.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/text.h"
#include "fuzz/fuzz_input.h"
#include "stats/caller_log_lines.h"

using fuzzsupport::Finding;
using stats::LineKind;

namespace {

bool Holds(std::string_view line, std::string_view text) { return line.find(text) != std::string_view::npos; }

std::size_t FirstOf(std::string_view line, std::string_view characters, std::size_t from) {
  return from < line.size() ? line.find_first_of(characters, from) : std::string_view::npos;
}

LineKind ReferenceKind(std::string_view line, int nameColumn) {
  if (line.substr(0, 6) == "******") return LineKind::kSeparator;
  if (Holds(line, "Off Abnormally") || Holds(line, "Off Normally") || Holds(line, "Off Automatically"))
    return LineKind::kLogoff;
  if (line.substr(0, 6) == "      ") return LineKind::kSixBlank;
  if (FirstOf(line, "(", nameColumn - 1) != std::string_view::npos) return LineKind::kCaller;
  return LineKind::kOther;
}

// The columns from `column` up to two before the first of `ends` at or
// after it; nothing when no such character follows.
bool Taken(std::string_view line, int column, std::string_view ends, std::string& text) {
  std::size_t start = column - 1;
  std::size_t end = FirstOf(line, ends, start);
  if (end == std::string_view::npos) return false;
  std::size_t collected = end - start + 1;
  text = collected <= 2 ? "" : core::UpperCase(line.substr(start, collected - 2));
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  bool alternate = data[0] & 1;
  std::string_view line(reinterpret_cast<const char*>(data) + 1, size - 1);
  int nameColumn = stats::NameColumn(alternate);
  if (nameColumn != (alternate ? 22 : 18)) Finding();

  LineKind kind = stats::KindOfLine(line, nameColumn);
  if (kind != ReferenceKind(line, nameColumn)) Finding();
  if (stats::BeginsWithSixBlanks(line) != (line.substr(0, 6) == "      ")) Finding();
  if (kind == LineKind::kSixBlank && stats::RecordsMessage(line) != Holds(line, "Message Left:")) Finding();

  if (kind == LineKind::kCaller) {
    std::string expected;
    if (!Taken(line, nameColumn, "(", expected)) Finding();
    if (stats::CallerName(line, nameColumn) != expected) Finding();
  }
  std::string label = "unchanged", expectedLabel;
  bool taken = stats::ConferenceLabel(line, label);
  if (taken != Taken(line, 21, "#(", expectedLabel)) Finding();
  if (taken && label != expectedLabel) Finding();
  return 0;
}
