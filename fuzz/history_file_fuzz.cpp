// PELTRANO.HST as a damaged disk or a hand edit may leave it: the reader
// never crashes; a text that is no history file leaves what it was given
// as it was; whatever it reads, lines it cannot use included, is written
// back to a text that reads the same and is written the same again, with
// no line of the input lost. A message counted into what it read is kept.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_host.h"
#include "store/history_file.h"

using fuzzsupport::Finding;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  store::History untouched;
  untouched.Count(202612, "KEPT", "RIME");
  store::History history = untouched;
  std::string problem;
  if (!store::ParseHistory(text, history, problem)) {
    if (!(history == untouched) || problem.empty()) Finding();
    return 0;
  }
  std::string written = store::FormatHistory(history);
  store::History again;
  if (!store::ParseHistory(written, again, problem)) Finding();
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
