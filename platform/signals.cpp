#include "platform/signals.h"

#include <signal.h>

#include <atomic>

namespace platform {
namespace {

std::atomic<int> pendingSignal{0};

void Remember(int signal) {
  int none = 0;
  pendingSignal.compare_exchange_strong(none, signal);
}

}  // namespace

void InstallSignalHandlers() {
  struct sigaction action {};
  action.sa_handler = Remember;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a blocking wait returns so that the flag is seen at once.
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

int PendingSignal() { return pendingSignal.load(); }
void ClearPendingSignal() { pendingSignal.store(0); }
void NoteSignal(int signal) { Remember(signal); }

}  // namespace platform
