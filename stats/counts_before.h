#pragma once
#include "report/run_additions.h"
#include "store/run_data.h"
#include "store/stats_tables.h"

namespace stats {

// Every listed user's counts and the totals as the run's change has them
// before the run counts (a reset of the same invocation included), for
// what the run added. Only read: a statistics file that cannot be read is
// reported by the run itself, where it always was, and counts as empty here.
report::CountsBefore KeepCountsBefore(const store::RunData& run, store::StatsTables& tables);

}  // namespace stats
