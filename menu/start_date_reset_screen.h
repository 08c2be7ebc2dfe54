#pragma once
#include "core/status.h"
#include "stats/start_date_reset.h"
#include "store/folder_change.h"
#include "store/run_data.h"

namespace menu {

// The start-date reset on the status line: the new start date typed there in
// menu mode (an empty reply is today), today's otherwise (/S); the wait for
// the data folder's lock and the reset's progress shown there too. `change`
// and `commit` as stats::ResetStartDate takes them, and so is the status.
core::Status ResetStartDateOnStatusLine(store::RunData& run, store::FolderChange& change, stats::ResetCommit commit);

}  // namespace menu
