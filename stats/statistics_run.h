#pragma once

namespace stats {

// The statistics run: the run screen, the caller-log scan, then the user
// and conference reports. Ends the program.
[[noreturn]] void RunStatistics();

}  // namespace stats
