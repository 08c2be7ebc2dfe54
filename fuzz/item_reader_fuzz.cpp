// PCBOARD.DAT as PCBoard or a stranger may leave it: the item reader against
// the reference rules, then the whole start-up reading of the file.
#include <cstdint>
#include <string>
#include <variant>

#include "fuzz/fuzz_host.h"
#include "platform/sequential_input.h"
#include "stats/pcboard_config.h"

using fuzzsupport::Finding;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto file = fuzzsupport::FuzzedFile::From(data, size);

  platform::SequentialInput input(std::make_unique<fuzzsupport::PiecewiseStream>(file));
  fuzzsupport::ReferenceReader reference(file.content, file.failAt);
  // Every item read takes at least one byte, so this many reads reach the end.
  for (std::size_t read = 0; read <= file.content.size() + 1; ++read) {
    std::string item = "unchanged", expected = "unchanged";
    bool ok = input.ReadItem(item) == platform::err::kNone;
    bool expectedOk = reference.ReadItem(expected);
    if (ok != expectedOk || item != expected) Finding();
    if (item.size() > platform::SequentialInput::kMaxLength && ok) Finding();
    if (input.AtEnd() != reference.AtEnd()) Finding();
    if (!ok) break;
    if (read == file.content.size() + 1) Finding();  // never came to an end
  }

  platform::Host host;
  fuzzsupport::InstallFuzzHost(host).Plant("PCBOARD.DAT", file);
  // Either the program ends with its message, or it goes on with a caller log.
  std::variant<stats::PcbConfig, stats::PcbConfigFailure> read = stats::ReadPcbConfig(host, "PCBOARD.DAT");
  if (const auto* config = std::get_if<stats::PcbConfig>(&read); config && config->callerLogPath.empty()) Finding();
  return 0;
}
