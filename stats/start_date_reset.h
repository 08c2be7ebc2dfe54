#pragma once
#include "store/run_data.h"

namespace stats {

// Sets a new StartDate (typed on the status line in menu mode, today's
// otherwise), rewrites PELTRANO.DAT and erases every statistics file and
// PELTRANO.CNF, with its progress on the status line.
void ResetStartDate(store::RunData& run);

}  // namespace stats
