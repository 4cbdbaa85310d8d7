// SIGTERM, SIGHUP and SIGINT as a request to end the program, seen at its next wait: the
// editor then ends as when its window is closed (unsaved work kept) instead of dying at once.
#pragma once

namespace plat {

// Installs the handlers (once). A second such signal while the first is still being acted
// on ends the program at once.
void catchTerminationSignals();

// 0, or the signal that asked the program to end.
int terminationSignal();

// Readable once a termination signal has come: for poll() in waits that block.
int terminationWakeFd();

// Throws QuitRequested with the signal when one has come.
void throwIfTerminationRequested();

// What the handler does, for tests: records the signal and wakes the waits. 0 clears it.
void requestTermination(int signal);

// The signal's default action: after the program has tidied up, it ends by the signal that
// asked it to, so its parent sees why. Returns only when the signal is 0.
void endBySignal(int signal);

}  // namespace plat
