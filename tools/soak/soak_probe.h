#pragma once

// What the soak run measures: engine objects alive outside the picture and
// frame caches (a cache grows once per file, a leak grows without end), heap
// bytes in use, and the process's peak resident memory.

#include <cstddef>

struct SoakSample {
    long liveObjects = 0;        // engine objects not held by the two caches
    std::size_t heapBytes = 0;   // allocated and not freed
};

/// The state now. Call between frames, after the release pool has drained.
SoakSample takeSoakSample();

/// Peak resident memory of the process so far, KiB.
long peakResidentKilobytes();
