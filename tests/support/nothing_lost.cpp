#include "support/nothing_lost.h"

#include <gtest/gtest.h>

namespace testsupport {
namespace {

bool IsStatisticsFile(const std::string& name) {
  return name.size() == 12 && name.compare(0, 9, "PELTRANO.") == 0 &&
         name.find_first_not_of("0123456789", 9) == std::string::npos;
}

}  // namespace

// One line: "label"," count" and CR LF, the label without quotes or line
// ends, the count blanks and at least one digit.
std::optional<std::map<std::string, long>> Counts(const std::string& content) {
  std::map<std::string, long> counts;
  std::size_t at = 0;
  while (at < content.size()) {
    if (content[at] != '"') return std::nullopt;
    std::size_t close = content.find_first_of("\"\r\n", at + 1);
    if (close == std::string::npos || content[close] != '"') return std::nullopt;
    std::string label = content.substr(at + 1, close - at - 1);
    if (content.compare(close, 3, "\",\"") != 0) return std::nullopt;
    std::size_t digits = content.find_first_not_of(' ', close + 3);
    std::size_t end = content.find_first_not_of("0123456789", digits);
    if (digits == std::string::npos || end == digits || end == std::string::npos ||
        content.compare(end, 3, "\"\r\n") != 0)
      return std::nullopt;
    counts[label] = std::stol(content.substr(digits, end - digits));
    at = end + 3;
  }
  return counts;
}

namespace {

bool CountsBetween(const std::string* old, const std::string* complete, const std::string& content) {
  auto now = Counts(content);
  auto low = old ? Counts(*old) : std::map<std::string, long>{};
  auto high = complete ? Counts(*complete) : std::map<std::string, long>{};
  if (!now || !low || !high) return false;
  for (const auto& [label, count] : *now) {
    long from = low->count(label) ? low->at(label) : 0;
    if (!high->count(label) || count < from || count > high->at(label)) return false;
  }
  return true;
}

const std::string* Find(const FileContents& files, const std::string& name) {
  auto found = files.find(name);
  return found == files.end() ? nullptr : &found->second;
}

}  // namespace

void ExpectNothingLost(const FileContents& before, const FileContents& clean, const FileContents& after, bool resetRan,
                       const std::string& what) {
  for (const auto& [name, content] : after) {
    const std::string* old = Find(before, name);
    const std::string* complete = Find(clean, name);
    bool whole = (old && *old == content) || (complete && *complete == content) ||
                 (IsStatisticsFile(name) && CountsBetween(resetRan ? nullptr : old, complete, content));
    EXPECT_TRUE(whole) << what << ": " << name << " is neither its old nor its new content:\n" << content;
  }
  for (const auto& [name, content] : before) {
    bool resetDeletes = resetRan && (IsStatisticsFile(name) || name == "PELTRANO.CNF");
    EXPECT_TRUE(after.count(name) || !clean.count(name) || resetDeletes) << what << ": " << name << " was lost";
  }
}

}  // namespace testsupport
