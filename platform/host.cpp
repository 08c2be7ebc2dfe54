#include "platform/host.h"

#include <unistd.h>

#include <cstdio>

#include "platform/cause_keeping_file_system.h"
#include "platform/process_services.h"

namespace platform {

void Host::Install(HostServices services) {
  services_ = std::move(services);
  video_ = VideoBuffer();
  console_.Reset();
  console_.SetBell(services_.bell.get());
  if (services_.display) services_.display->ShowFrom(video_, console_);
  // Measured by whatever clock the host has at the time of the read.
  if (services_.files) services_.files->LimitReadTime({[this] { return clock().SteadyMicroseconds(); }});
}

namespace {

class SkippedPause : public Pauser {
 public:
  void PauseSeconds(int) override {}
};

class SilentBell : public Bell {
 public:
  void Beep() override {}
};

}  // namespace

HostServices HeadlessServices() {
  HostServices services;
  services.clock = std::make_unique<SystemClock>();
  services.pauser = std::make_unique<SkippedPause>();
  services.bell = std::make_unique<SilentBell>();
  services.keys = std::make_unique<NoKeyboard>();
  services.display = std::make_unique<HeadlessDisplay>();
  services.printer = std::make_unique<SpoolerPrinter>();
  services.shell = std::make_unique<InteractiveShell>();
  services.files = std::make_unique<CauseKeepingFileSystem>();
  services.output = std::make_unique<StandardStreams>();
  return services;
}

}  // namespace platform
