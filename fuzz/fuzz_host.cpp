#include "fuzz/fuzz_host.h"

#include "platform/signals.h"

namespace fuzzsupport {

FuzzFileSystem& InstallFuzzHost(platform::Host& host, std::string keys) {
  platform::HostServices services = platform::HeadlessServices();
  auto files = std::make_unique<FuzzFileSystem>();
  FuzzFileSystem& filesRef = *files;
  services.files = std::move(files);
  services.keys = std::make_unique<FuzzedKeys>(std::move(keys));
  services.display = std::make_unique<InteractiveDisplay>();
  services.output = std::make_unique<DiscardedOutput>();
  services.pauser = std::make_unique<SkippedPause>();
  services.bell = std::make_unique<SilentBell>();
  services.clock = std::make_unique<FixedClock>();
  host.Install(std::move(services));
  platform::ClearPendingSignal();
  return filesRef;
}

}  // namespace fuzzsupport

namespace fuzzsupport {

FuzzedKeys& InstalledKeys(platform::Host& host) { return static_cast<FuzzedKeys&>(host.keys()); }

}  // namespace fuzzsupport
