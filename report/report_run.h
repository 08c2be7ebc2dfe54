#pragma once

namespace report {

// The reports that end a statistics run, after the caller log is closed:
// the day count, PELTRANO.RPT with the user report and the conference
// report, PELTRANO.CNF. Ends the program.
[[noreturn]] void WriteReports();

}  // namespace report
