/*
 * Holds the results of a collision query: autoreleased tile records, and a fixed array of slots
 * indexed directly by key, where an empty slot means an absent key.
 */
#include "level/tile_info.h"

#include <cassert>

TileInfo* TileInfo::create(const engine::Rect& rect, const engine::Vec2& tileCoord, int tag) {
    return engine::makeAutoreleased<TileInfo>(rect, tileCoord, tag);
}

bool TileInfo::init(const engine::Rect& rect_, const engine::Vec2& tileCoord_, int tag_) {
    rect = rect_;
    tileCoord = tileCoord_;
    tag = tag_;
    return true;
}

void SurroundingTiles::insert(int key, TileInfo* info) {
    assert(key >= kFirstKey && key <= kLastKey);
    // Builds with NDEBUG drop the assert, so this test is what keeps key 11 from writing past the
    // array and key 0 from filling the unused slot.
    if (key < kFirstKey || key > kLastKey) return;
    slots_[static_cast<std::size_t>(key)].reset(info);
}

TileInfo* SurroundingTiles::find(int key) const {
    if (key < kFirstKey || key > kLastKey) return nullptr;
    return slots_[static_cast<std::size_t>(key)].get();
}

bool SurroundingTiles::erase(int key) {
    if (!contains(key)) return false;
    slots_[static_cast<std::size_t>(key)].reset();
    return true;
}

void SurroundingTiles::clear() {
    for (auto& slot : slots_) slot.reset();
}

std::size_t SurroundingTiles::size() const {
    std::size_t count = 0;
    for (const auto& slot : slots_) count += slot ? 1 : 0;
    return count;
}
