#pragma once
#include <vector>

#include "core/state.h"

namespace report {

// Entries 1 to n in place, larger count value first: a Shell sort with
// halving gaps and a strict comparison. Equal counts are never swapped with
// each other, and where they end up is fixed by exactly this procedure, so
// the report's order of ties depends on it.
void SortByCount(std::vector<core::ConfEntry>& table, int n);

}  // namespace report
