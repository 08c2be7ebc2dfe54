#pragma once

namespace store {

inline constexpr const char* kConfFile = "PELTRANO.CNF";

void LoadGlobalConf();  // PELTRANO.CNF into GlobalConf (start-up)
void SaveGlobalConf();  // PELTRANO.CNF written anew from GlobalConf

}  // namespace store
