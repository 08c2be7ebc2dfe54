#pragma once
#include <string>

namespace store {

// Makes that statistics file the loaded UserConf ("OPEN  " on the status
// line); an empty name changes nothing. A table still loaded is saved first.
void LoadUserStats(const std::string& fileName);
// Writes UserConf to CurrentStatsFile anew and shows "CLOSED".
void SaveUserStats();
// Forgets the loaded table without writing or showing anything.
void ReleaseUserStats();

}  // namespace store
