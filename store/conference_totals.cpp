#include "store/conference_totals.h"

#include "core/locations.h"

namespace store {

core::Status LoadConferenceTotals(platform::FileSystem& files, ConferenceTable& conferenceTotals) {
  return conferenceTotals.Load(files, kConfFile, core::loc::kConfRead, core::loc::kConfOpen).status();
}

void SaveConferenceTotals(const ConferenceTable& conferenceTotals, FolderChange& change) {
  // To its new file as it is made: what is kept beyond the table is not
  // copied into the change.
  std::unique_ptr<platform::OutputStream> out =
      change.StreamEarly(HostNameOf(change.files(), kConfFile), core::loc::kConfWrite);
  conferenceTotals.WriteTo(*out);
  (void)out->Commit();
}

}  // namespace store
