#pragma once
#include "core/status.h"
#include "platform/host.h"
#include "stats/start_date_reset.h"
#include "store/data_folder.h"

namespace menu {

// The start-date reset on the status line: the new start date typed there in
// menu mode (an empty reply is today), today's otherwise (/S); the wait for
// the data folder's lock and the reset's progress shown there too. A folder
// held (start-up's /S) takes the reset into its change, committed at once
// in menu mode and with the statistics run otherwise; a released one (the
// menu's item 7) is held for the reset once the date is typed, Esc giving
// up the wait. The status as stats::ResetStartDate's.
core::Status ResetStartDateOnStatusLine(platform::Host& host, store::DataFolder& folder, bool menuMode);

}  // namespace menu
