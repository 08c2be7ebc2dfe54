/*
 * Puts a bound on a blocking read with a one-shot SIGALRM timer that runs from a watch's
 * construction to its destruction. Timer and flag are process-wide, so watches must not overlap.
 */
#include "platform/read_time_limit.h"

#include <signal.h>
#include <sys/time.h>

#include <mutex>

namespace platform {
namespace {

volatile sig_atomic_t timerFired = 0;

void NoteTimerFired(int) { timerFired = 1; }

// No SA_RESTART: the read that waits returns with EINTR. Installed once:
// nothing else of the program uses the timer's signal.
void CatchTheTimer() {
  static std::once_flag caught;
  std::call_once(caught, [] {
    struct sigaction action {};
    action.sa_handler = NoteTimerFired;
    sigemptyset(&action.sa_mask);
    sigaction(SIGALRM, &action, nullptr);
  });
}

// Zero disarms the timer. 2500000 becomes 2 s and 500000 us, since tv_usec must stay below a
// million; the zero it_interval prevents repeats.
void SetTimer(std::int64_t microseconds) {
  itimerval timer{};
  timer.it_value.tv_sec = static_cast<time_t>(microseconds / 1000000);
  timer.it_value.tv_usec = static_cast<suseconds_t>(microseconds % 1000000);
  setitimer(ITIMER_REAL, &timer, nullptr);
}

}  // namespace

ReadWatch::ReadWatch(const ReadTimeLimit& limit) : limit_(limit) {
  if (!limit_.steadyMicroseconds || limit_.microseconds <= 0) return;
  started_ = limit_.steadyMicroseconds();
  timerFired = 0;
  // Must precede SetTimer: SIGALRM's default action ends the process.
  CatchTheTimer();
  SetTimer(limit_.microseconds);
  armed_ = true;
}

ReadWatch::~ReadWatch() {
  if (armed_) SetTimer(0);
}

bool ReadWatch::Expired() const {
  if (!armed_) return false;
  // The clock also decides, so a limit passed without the signal still counts.
  return timerFired || limit_.steadyMicroseconds() - started_ >= limit_.microseconds;
}

}  // namespace platform
