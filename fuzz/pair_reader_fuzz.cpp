// The program's pair files (PELTRANO.LST, PELTRANO.CNF, the statistics
// files) as a damaged disk or a hand edit may leave them: items read in
// pairs until the end, each pair whole or not at all.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_input.h"
#include "platform/sequential_input.h"

using fuzzsupport::Finding;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto file = fuzzsupport::FuzzedFile::From(data, size);
  platform::SequentialInput input(std::make_unique<fuzzsupport::PiecewiseStream>(file));
  std::size_t pairs = 0;
  while (!input.AtEnd()) {
    std::string first, second;
    if (input.ReadItem(first) || input.ReadItem(second)) break;
    if (first.size() > 255 || second.size() > 255) Finding();
    if (++pairs > file.content.size()) Finding();
  }
  return 0;
}
