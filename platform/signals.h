#pragma once

namespace platform {

// SIGINT, SIGTERM and SIGHUP only set a flag, which stays set: the program
// notices it at its next line read, key wait or pause and hands it back to
// the entry point, which logs the interruption, restores the terminal and
// exits with 128 + signal.
void InstallSignalHandlers();
int PendingSignal();  // 0 when none arrived
void ClearPendingSignal();
// Records a signal as if it had arrived: for a terminal that hung up
// without sending one, and for tests.
void NoteSignal(int signal);

}  // namespace platform
