#pragma once
#include <optional>
#include <string>

#include "store/run_data.h"

namespace stats {

// Reads PCBOARD.DAT (PcbDatPath) once at start-up and sets PcbDatFolder,
// CallerLogPath and AltLogLayout. When the program cannot go on, returns
// the line that ends it.
std::optional<std::string> ReadPcbConfig(store::RunData& run);

}  // namespace stats
