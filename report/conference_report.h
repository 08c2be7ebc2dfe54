#pragma once
#include "core/files.h"

namespace report {

// The conference report after the user report: GlobalConf sorted, listed
// with the grand total; the report is closed and GlobalConf stored in its
// sorted order in PELTRANO.CNF. The status line ends with "Done!  See
// PELTRANO.RPT for statistics.".
void WriteConferenceReport(core::OutputFile& report);

}  // namespace report
