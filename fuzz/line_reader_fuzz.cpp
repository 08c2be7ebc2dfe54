// The caller log as a line reader sees it: buffered reading in pieces of any
// size, with a read that may fail part way, against the reference rules.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_input.h"
#include "platform/sequential_input.h"

using fuzzsupport::Finding;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto file = fuzzsupport::FuzzedFile::From(data, size);
  platform::SequentialInput input(std::make_unique<fuzzsupport::PiecewiseStream>(file));
  fuzzsupport::ReferenceReader reference(file.content, file.failAt);
  std::size_t lines = 0;
  for (;;) {
    if (input.AtEnd() != reference.AtEnd()) Finding();
    std::string line = "unchanged", expected = "unchanged";
    // Both ways of reading a line, mixed as the fuzz bytes choose: copied,
    // and handed out in place where the line lies in the buffer.
    bool ok;
    if ((lines + file.pieceSize) % 3 == 0) {
      ok = input.ReadLine(line) == platform::err::kNone;
    } else {
      std::string_view view = "unchanged";
      ok = input.ReadLine(view) == platform::err::kNone;
      line = view;
    }
    bool expectedOk = reference.ReadLine(expected);
    if (ok != expectedOk || line != expected) Finding();
    if (!ok) break;
    if (line.size() > platform::SequentialInput::kMaxLength) Finding();
    // Every line but an empty one after a 255-character piece takes a byte.
    if (++lines > 2 * file.content.size() + 2) Finding();
  }
  return 0;
}
