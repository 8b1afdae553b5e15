/*
 * Writes diagnostic lines to stderr while a global flag is on, and times the phases of the
 * start-up on a steady clock. That clock's zero point is the first call of millisecondsSinceStart,
 * directly or through traceStartUp, so the times mean most when this call comes early.
 */
#include "engine/verbose.h"

#include <unistd.h>

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

bool g_verbose = false;

Clock::time_point origin() {
    static const Clock::time_point start = Clock::now();
    return start;
}

// How long the process ran before this call, from its start time in
// /proc/self/stat (clock ticks since boot); -1 when unknown.
double processAgeMilliseconds() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // Searched from the end, because the command name in parentheses may itself contain a ')'.
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) return -1.0;
    // Field 22 (starttime) is the 20th after the command name's ')'.
    const char* p = text.c_str() + close + 1;
    unsigned long long value = 0;
    for (int field = 3; field <= 22; ++field) {
        char* end = nullptr;
        // strtoull skips leading spaces and leaves end at p when it finds no number. Each pass
        // overwrites value, so after the loop it holds the last field read.
        value = std::strtoull(p, &end, 10);
        if (end == p) {
            while (*p == ' ') ++p;
            while (*p != ' ' && *p != '\0') ++p;  // a non-numeric field (the state)
        } else {
            p = end;
        }
    }
    const long ticks = sysconf(_SC_CLK_TCK);
    timespec boot{};
    if (ticks <= 0 || clock_gettime(CLOCK_BOOTTIME, &boot) != 0) return -1.0;
    const double nowMs = static_cast<double>(boot.tv_sec) * 1000.0 + static_cast<double>(boot.tv_nsec) / 1e6;
    // With 100 ticks per second, a start value of 5000 means 50000 ms after boot; at 50120 ms the
    // process is 120 ms old.
    return nowMs - static_cast<double>(value) * 1000.0 / static_cast<double>(ticks);
}

}  // namespace

void setVerbose(bool on) { g_verbose = on; }
bool isVerbose() { return g_verbose; }

void verboseLog(const char* format, ...) {
    if (!g_verbose) return;
    char line[512];
    va_list args;
    va_start(args, format);
    // Longer messages are cut to fit the buffer and still end in a null byte.
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    std::fprintf(stderr, "quarn: %s\n", line);
}

double millisecondsSinceStart() {
    return std::chrono::duration<double, std::milli>(Clock::now() - origin()).count();
}

void traceStartUp(const char* phase) {
    static bool first = true;
    static double previous = 0.0;
    const double now = millisecondsSinceStart();
    if (first) {
        // Spent even while logging is off, so setVerbose(true) has to come before the first phase
        // for the age line to appear.
        first = false;
        const double age = processAgeMilliseconds();
        if (age >= 0.0) verboseLog("start-up: the process ran %.0f ms before main", age);
    }
    verboseLog("start-up: %-28s %7.1f ms (+%.1f ms)", phase, now, now - previous);
    previous = now;
}

}  // namespace engine
