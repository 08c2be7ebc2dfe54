#pragma once
#include <string>

#include "core/file_result.h"
#include "store/conference_table.h"

namespace store {

inline constexpr const char* kConfFile = "PELTRANO.CNF";

// PELTRANO.CNF into GlobalConf (start-up): a missing file gives an empty
// table; a file that cannot be opened or read is raised.
void LoadGlobalConf(ConferenceTable& globalConf);
// PELTRANO.CNF written anew from GlobalConf.
core::FileResult SaveGlobalConf(const ConferenceTable& globalConf, const std::string& fileName = kConfFile);

}  // namespace store
