#pragma once
#include <string>

#include "store/conference_table.h"
#include "store/folder_change.h"

namespace store {

inline constexpr const char* kConfFile = "PELTRANO.CNF";

// PELTRANO.CNF into GlobalConf (start-up): a missing file gives an empty
// table; a file that cannot be opened or read is the failure.
core::Status LoadGlobalConf(platform::FileSystem& files, ConferenceTable& globalConf);
// PELTRANO.CNF to be written from GlobalConf by the change.
void SaveGlobalConf(const ConferenceTable& globalConf, FolderChange& change);

}  // namespace store
