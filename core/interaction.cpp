#include "core/interaction.h"

#include <optional>

#include "core/locations.h"
#include "platform/file_system.h"
#include "platform/host.h"

namespace core {
namespace {

using platform::Key;

}  // namespace

Result<Key> WaitKey(platform::Host& host) {
  host.display().Flush();
  if (Status interrupted = Interruption(); !interrupted.ok()) return interrupted;
  std::optional<Key> key = host.keys().ReadKey();
  if (Status interrupted = Interruption(); !interrupted.ok()) return interrupted;
  // No key and no signal: there is no keyboard to wait for.
  if (!key) return Failure{platform::err::kDeviceTimeout, loc::kKeyboard};
  return *key;
}

Status PauseSeconds(platform::Host& host, int seconds) {
  host.display().Flush();
  host.pauser().PauseSeconds(seconds);
  return Interruption();
}

void Beep(platform::Host& host) { host.bell().Beep(); }

}  // namespace core
