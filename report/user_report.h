#pragma once
#include "core/files.h"

namespace report {

// One block per monitored user, in position order (free positions give
// none), each user's counts sorted in memory only; then the form-feed line.
void WriteUserReport(core::OutputFile& report);

}  // namespace report
