#pragma once

namespace store {

// Sets a new StartDate (typed on the status line in menu mode, today's
// otherwise), rewrites PELTRANO.DAT and erases every statistics file and
// PELTRANO.CNF.
void ResetStartDate();

}  // namespace store
