#pragma once

// Diagnostics for people who ask for them (the game's --verbose): what the
// platform chose and how long start-up took, on stderr. Off by default, so
// tests and ordinary runs print nothing of it.

namespace engine {

void setVerbose(bool on);
bool isVerbose();

/// One line "quarn: ..." on stderr when verbose.
void verboseLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// One start-up trace line when verbose: the phase just finished, the time
/// since main started and since the previous phase, in milliseconds. The
/// first call also says how long the process ran before main (to the
/// kernel's 10 ms tick).
void traceStartUp(const char* phase);

/// Milliseconds since the first traceStartUp call (or the first call of this).
double millisecondsSinceStart();

}  // namespace engine
