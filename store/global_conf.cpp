#include "store/global_conf.h"

#include "core/error_trap.h"
#include "core/locations.h"

namespace store {

void LoadGlobalConf(ConferenceTable& globalConf) {
  globalConf.Load(kConfFile, core::loc::kConfRead, core::loc::kConfOpen);
}

core::FileResult SaveGlobalConf(const ConferenceTable& globalConf, const std::string& fileName) {
  return globalConf.Save(fileName, core::loc::kConfWrite);
}

}  // namespace store
