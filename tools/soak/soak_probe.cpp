/*
 * Takes the soak run's measurements, counting engine objects less the cached ones and reading the
 * heap from whichever allocator the build uses, glibc's or the address sanitizer's.
 */
#include "soak_probe.h"

#include <malloc.h>
#include <sys/resource.h>

#include "engine/ref.h"
#include "engine/resources/picture_cache.h"
#include "engine/resources/sprite_sheet_cache.h"

#if defined(__SANITIZE_ADDRESS__)
#define QUARN_SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUARN_SOAK_ASAN 1
#endif
#endif

#ifdef QUARN_SOAK_ASAN
// From the sanitizer runtime; gcc ships the function but not its header.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

SoakSample takeSoakSample() {
    SoakSample sample;
    // A cached picture or frame counts as one object, so a cache that fills up does not read as a
    // leak.
    sample.liveObjects = engine::RefCounted::liveCount() -
                         static_cast<long>(engine::PictureCache::instance().size()) -
                         static_cast<long>(engine::SpriteSheetCache::instance().frameCount());
#ifdef QUARN_SOAK_ASAN
    sample.heapBytes = __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    // glibc reports blocks it got through mmap apart from the rest, so both figures are needed.
    sample.heapBytes = info.uordblks + info.hblkhd;
#endif
    return sample;
}

long peakResidentKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}
