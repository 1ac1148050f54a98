// StopSignals: SIGTERM and SIGINT as a request to quit. The handler only notes the signal; the headless
// loop looks at the note once a frame and quits through the normal quit path (OnAppQuit, settings store
// checkpoint), so a stopped run ends as a finished one does. The window loop leaves them to SDL, which
// turns them into its own quit event.
#pragma once

namespace ty::StopSignals {

// Installs the handlers (again is harmless).
void Install();
// The signal number received since Install, or 0.
int Received();
// "SIGTERM", "SIGINT" or "signal N", for messages.
const char* Name(int signal);

namespace testing {
// Clears the note, as a fresh process starts.
void Forget();
}  // namespace testing

}  // namespace ty::StopSignals
