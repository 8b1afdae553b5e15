#pragma once

// SIGTERM and SIGINT for runs without a window (a window run gets them from
// SDL as a request to quit): the first one only asks the run to end, so that
// it ends at a frame boundary with its summary and its settings written; a
// second one ends the process at once.

/// Installs the handlers.
void catchStopSignals();

/// The signal that asked the run to end, or 0.
int stopSignal();

/// The exit code of a run ended by signal: 128 + its number, as shells report it.
int exitCodeOfSignal(int signal);
