#pragma once
#include "core/run_outcome.h"
#include "store/global_conf.h"
#include "store/run_data.h"

namespace stats {

inline constexpr const char* kReportFile = "PELTRANO.RPT";

// The reports that end a statistics run, after the caller log is closed:
// PELTRANO.RPT with the user report (each user's counts read from the
// statistics file and sorted in memory only) and the conference report
// (GlobalConf sorted), then PELTRANO.CNF in that sorted order. Returns
// "Done!  See PELTRANO.RPT for statistics.". A run with /I writes both
// beside the old files, to put them in place together with the rest
// (store/journal.h).
struct ReportFiles {
  std::string report = kReportFile;
  std::string totals = store::kConfFile;
};
core::RunOutcome WriteReports(store::RunData& run, const ReportFiles& files = {});

}  // namespace stats
