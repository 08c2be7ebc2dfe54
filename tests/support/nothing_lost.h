#pragma once
#include <map>
#include <optional>
#include <string>

namespace testsupport {

// The program's files of a folder by name, with their content.
using FileContents = std::map<std::string, std::string>;

// The counts of a whole pair file (every line "label"," count" CR LF) by
// label; nothing when a line is broken.
std::optional<std::map<std::string, long>> Counts(const std::string& content);

// What a run that failed part way may leave, against the files before the
// run and after the same run without the fault:
// - PELTRANO.DAT, .LST, .BAK, .CNF and .RPT hold their old content or their
//   complete new content;
// - a statistics file is rewritten at the end of every call of its user, so
//   it may also hold the counts of the calls that ended before the failure:
//   a whole pair file whose every count lies between the old and the new;
// - after the start-date reset (`resetRan`) the files it deletes may be gone;
// - no temporary file is left, and no other file appears.
void ExpectNothingLost(const FileContents& before, const FileContents& clean, const FileContents& after, bool resetRan,
                       const std::string& what);

}  // namespace testsupport
