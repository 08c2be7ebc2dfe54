// PELTRANO.POS as a damaged disk or a hand edit may leave it: the reader
// never crashes, refuses what is not of the file's form with the reason,
// and whatever it accepts is written back to a text that
// reads the same and is written the same again.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_host.h"
#include "store/position_file.h"

using fuzzsupport::Finding;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  core::Result<store::Positions> positions = store::ParsePositions(text);
  if (!positions.ok()) {
    if (!positions.status().failed() || positions.status().failure().reason.empty()) Finding();
    return 0;
  }
  std::string written = store::FormatPositions(*positions);
  core::Result<store::Positions> again = store::ParsePositions(written);
  if (!again.ok()) Finding();
  if (!(*again == *positions)) Finding();
  if (store::FormatPositions(*again) != written) Finding();
  return 0;
}
