#include "store/global_conf.h"

#include "core/locations.h"

namespace store {

void LoadGlobalConf(ConferenceTable& globalConf) {
  globalConf.Load(kConfFile, core::loc::kConfRead, core::loc::kConfOpen);
}

void SaveGlobalConf(const ConferenceTable& globalConf, FolderChange& change) {
  change.Write(HostNameOf(kConfFile), globalConf.Text(), core::loc::kConfWrite);
}

}  // namespace store
