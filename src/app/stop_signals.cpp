#include "app/stop_signals.h"

#include <signal.h>

namespace {

constexpr int kSignalExitBase = 128;

volatile sig_atomic_t caught = 0;

void onStopSignal(int signal) { caught = signal; }

}  // namespace

void catchStopSignals() {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // The default comes back after the first signal: a second one is not ignored.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

int stopSignal() { return caught; }

int exitCodeOfSignal(int signal) { return kSignalExitBase + signal; }
