#pragma once
#include <string>

#include "store/conference_table.h"
#include "store/folder_change.h"

namespace store {

inline constexpr const char* kConfFile = "PELTRANO.CNF";

// PELTRANO.CNF into the totals (start-up): a missing file gives an empty
// table; a file that cannot be opened or read is the failure.
core::Status LoadConferenceTotals(platform::FileSystem& files, ConferenceTable& conferenceTotals);
// PELTRANO.CNF to be written from the totals by the change.
void SaveConferenceTotals(const ConferenceTable& conferenceTotals, FolderChange& change);

}  // namespace store
