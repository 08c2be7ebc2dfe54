#pragma once

namespace stats {

// Reads PCBOARD.DAT (PcbDatPath) once at start-up and sets CallerLogPath and
// AltLogLayout, or ends the program with its message.
void ReadPcbConfig();

}  // namespace stats
