#include "store/global_conf.h"

#include "core/error_trap.h"
#include "core/locations.h"

namespace store {

void LoadGlobalConf(ConferenceTable& globalConf) {
  globalConf.Load(kConfFile, core::loc::kConfRead, core::loc::kConfOpen);
}

core::FileResult SaveGlobalConf(const ConferenceTable& globalConf) {
  return globalConf.Save(kConfFile, core::loc::kConfWrite);
}

}  // namespace store
