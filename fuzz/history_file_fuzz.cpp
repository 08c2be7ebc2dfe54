// PELTRANO.HST as a damaged disk or a hand edit may leave it: the reader
// never crashes; a text that is no history file is refused with the
// reason; whatever it reads, lines it cannot use included, is written
// back to a text that reads the same and is written the same again, with
// no line of the input lost. A message counted into what it read is kept.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_host.h"
#include "store/history_file.h"

using fuzzsupport::Finding;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  core::Result<store::History> parsed = store::ParseHistory(text);
  if (!parsed.ok()) {
    if (!parsed.status().failed() || parsed.status().failure().reason.empty()) Finding();
    return 0;
  }
  const store::History& history = *parsed;
  std::string written = store::FormatHistory(history);
  core::Result<store::History> reread = store::ParseHistory(written);
  if (!reread.ok()) Finding();
  store::History& again = *reread;
  if (!(again == history)) Finding();
  if (store::FormatHistory(again) != written) Finding();
  // Every line it could not use is written back as it was.
  for (const std::string& line : history.keptLines())
    if (written.find(line) == std::string::npos) Finding();
  // A message counted stands in the rows, unless the history is full.
  std::size_t rows = again.rowCount();
  if (again.Count(199001, "FUZZ", "")) {
    if (!again.Holds(199001, "FUZZ", "")) Finding();
  } else if (rows < store::History::kMaxRows) {
    Finding();
  }
  return 0;
}
