// PELTRANO.POS as a damaged disk or a hand edit may leave it: the reader
// never crashes, refuses what is not of the file's form without changing
// what it was given, and whatever it accepts is written back to a text that
// reads the same and is written the same again.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_host.h"
#include "store/position_file.h"

using fuzzsupport::Finding;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  store::Positions untouched;
  untouched.conferenceOrder = {"KEPT"};
  store::Positions positions = untouched;
  std::string problem;
  if (!store::ParsePositions(text, positions, problem)) {
    if (!(positions == untouched) || problem.empty()) Finding();
    return 0;
  }
  std::string written = store::FormatPositions(positions);
  store::Positions again;
  if (!store::ParsePositions(written, again, problem)) Finding();
  if (!(again == positions)) Finding();
  if (store::FormatPositions(again) != written) Finding();
  return 0;
}
