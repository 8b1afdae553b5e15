#include "engine/ref.h"

#include <cassert>

namespace engine {

namespace {

long g_liveCount = 0;

// Two buffers swapped on every drain, so draining allocates nothing once warm.
// Leaked on purpose: objects may be released during static destruction.
std::vector<RefCounted*>& pendingList() {
    static auto* list = new std::vector<RefCounted*>();
    return *list;
}
std::vector<RefCounted*>& drainingList() {
    static auto* list = new std::vector<RefCounted*>();
    return *list;
}

}  // namespace

RefCounted::RefCounted() { ++g_liveCount; }

RefCounted::~RefCounted() { --g_liveCount; }

void RefCounted::release() {
    assert(refCount_ > 0 && "release of an object without references");
    if (refCount_ == 0) return;
    if (--refCount_ == 0) delete this;
}

RefCounted* RefCounted::autorelease() {
    ReleasePool::add(this);
    return this;
}

long RefCounted::liveCount() { return g_liveCount; }

void ReleasePool::add(RefCounted* object) {
    assert(object);
    pendingList().push_back(object);
}

void ReleasePool::drain() {
    // Destructors may autorelease more objects; they are drained in this call.
    while (!pendingList().empty()) {
        std::vector<RefCounted*>& work = drainingList();
        work.swap(pendingList());
        for (RefCounted* object : work) object->release();
        work.clear();
    }
}

std::size_t ReleasePool::pendingCount() { return pendingList().size(); }

}  // namespace engine
