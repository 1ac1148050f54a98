#include "engine/platform/StopSignals.h"

#include <csignal>

namespace ty::StopSignals {

namespace {

volatile std::sig_atomic_t received = 0;

extern "C" void Note(int signal) {
    received = signal;
}

}  // namespace

void Install() {
    struct sigaction action {};
    action.sa_handler = Note;
    sigemptyset(&action.sa_mask);
    // Restarted calls keep file reads and writes whole; the loop sees the note at the next frame.
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

int Received() {
    return received;
}

const char* Name(int signal) {
    switch (signal) {
        case SIGTERM:
            return "SIGTERM";
        case SIGINT:
            return "SIGINT";
        default:
            return "a stop signal";
    }
}

namespace testing {
void Forget() {
    received = 0;
}
}  // namespace testing

}  // namespace ty::StopSignals
