#include "store/global_conf.h"

#include "core/error_trap.h"
#include "core/locations.h"

namespace store {

void LoadGlobalConf(ConferenceTable& globalConf) {
  PairFileContent content = globalConf.Load(kConfFile, core::loc::kConfRead);
  if (content.opened.failed()) return;
  core::RaiseIfFailed(content.read);
}

core::FileResult SaveGlobalConf(const ConferenceTable& globalConf) {
  return globalConf.Save(kConfFile, core::loc::kConfWrite);
}

}  // namespace store
