#pragma once
#include <string>

#include "report/run_additions.h"

namespace report {

// What the exports say beside the report's numbers (which PELTRANO.RPT
// shows too): the name the sysop gave the report, and what this run added.
struct ExportContext {
  std::string title;  // UTF-8 (ExportTitle)
  RunAdditions added;
};

}  // namespace report
