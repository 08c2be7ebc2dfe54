// The statistics run is still to come: start-up ends here for now.
#include "core/error_trap.h"
#include "stats/statistics_run.h"

namespace stats {

void RunStatistics() { core::EndProgram(core::exit_status::kDone); }

}  // namespace stats
