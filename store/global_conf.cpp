#include "store/global_conf.h"

#include "core/locations.h"

namespace store {

core::Status LoadGlobalConf(platform::FileSystem& files, ConferenceTable& globalConf) {
  return globalConf.Load(files, kConfFile, core::loc::kConfRead, core::loc::kConfOpen).status();
}

void SaveGlobalConf(const ConferenceTable& globalConf, FolderChange& change) {
  change.Write(HostNameOf(change.files(), kConfFile), globalConf.Text(), core::loc::kConfWrite);
}

}  // namespace store
