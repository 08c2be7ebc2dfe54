#pragma once
#include <string>

#include "core/status.h"
#include "platform/host.h"
#include "platform/key.h"

namespace core {

// Waits until a key is available and returns it. A signal ends the wait
// (its interruption is the failure), and so does a keyboard that is gone
// (error 24 at location 530): waiting again would wait for ever.
Result<platform::Key> WaitKey(platform::Host& host);

// A pause that a signal cuts short: its interruption is the failure.
Status PauseSeconds(platform::Host& host, int seconds);
void Beep(platform::Host& host);

}  // namespace core
