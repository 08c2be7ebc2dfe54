#pragma once
#include "core/run_outcome.h"
#include "platform/console.h"
#include "platform/display.h"

namespace textui {

// The lines of the outcome that the screen shows, one below the other,
// continuing where the run's last text left the console (its cursor and
// its colours): what came last differs from end to end (start-up's
// "Reading Peltrano.Lst file ..Done!", the scan's status line, the run's
// "Done!  See PELTRANO.RPT for statistics.", no screen at all), and each end
// follows it as the DOS program printed it. Called once, after the run.
void ShowEndLines(platform::Console& lastWriter, platform::Display& display, const core::RunOutcome& outcome);

}  // namespace textui
