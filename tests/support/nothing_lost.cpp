#include "support/nothing_lost.h"

#include <gtest/gtest.h>

#include <optional>
#include <regex>

namespace testsupport {
namespace {

bool IsStatisticsFile(const std::string& name) {
  return std::regex_match(name, std::regex("PELTRANO\\.[0-9]{3}"));
}

// The counts of a whole pair file by label; nothing when a line is broken.
std::optional<std::map<std::string, long>> Counts(const std::string& content) {
  static const std::regex line("\"([^\"\r\n]*)\",\" *([0-9]+)\"\r\n");
  std::map<std::string, long> counts;
  auto at = content.cbegin();
  std::smatch match;
  while (at != content.cend()) {
    if (!std::regex_search(at, content.cend(), match, line, std::regex_constants::match_continuous))
      return std::nullopt;
    counts[match[1]] = std::stol(match[2]);
    at = match[0].second;
  }
  return counts;
}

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

void ExpectNothingLost(const FileContents& before, const FileContents& clean,
                       const FileContents& after, bool resetRan, const std::string& what) {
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
