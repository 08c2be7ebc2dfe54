#pragma once

namespace store {

void LoadGlobalConf();  // PELTRANO.CNF into GlobalConf (start-up)
void SaveGlobalConf();  // PELTRANO.CNF written anew from GlobalConf

}  // namespace store
