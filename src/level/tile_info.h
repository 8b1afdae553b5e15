#pragma once

#include <array>
#include <cstddef>
#include <iterator>
#include <utility>

#include "engine/geometry.h"
#include "engine/ref.h"

// One tile met by a collision query: where it lies in map space, which cell
// it is and what kind of tile it is.
class TileInfo : public engine::RefCounted {
public:
    /// A new autoreleased record. rect is in map points; tileCoord is
    /// (column, row) with row 0 at the top; tag is the tile's SpriteType value.
    /// A record made from a plain rectangle keeps tileCoord (0, 0) and tag 0.
    static TileInfo* create(const engine::Rect& rect, const engine::Vec2& tileCoord = engine::Vec2(),
                            int tag = 0);
    bool init(const engine::Rect& rect, const engine::Vec2& tileCoord, int tag);

    engine::Rect rect;
    engine::Vec2 tileCoord;
    int tag = 0;
};

// The neighbour tiles of a moving rectangle, keyed 1 to 10 (1-3 above, 4/5
// left and right of the upper edge, 6/7 of the lower edge, 8-10 below).
// Behaves like a retaining int-keyed map, held in fixed slots so that a
// collision query allocates nothing but the records it reports.
class SurroundingTiles {
public:
    static constexpr int kFirstKey = 1;
    static constexpr int kLastKey = 10;

    SurroundingTiles() = default;
    SurroundingTiles(const SurroundingTiles&) = default;
    SurroundingTiles& operator=(const SurroundingTiles&) = default;
    SurroundingTiles(SurroundingTiles&&) noexcept = default;
    SurroundingTiles& operator=(SurroundingTiles&&) noexcept = default;

    /// Stores the record under key (1..10, asserted), replacing an earlier one.
    void insert(int key, TileInfo* info);
    /// The record under key, or null (also for keys outside 1..10).
    TileInfo* find(int key) const;
    bool contains(int key) const { return find(key) != nullptr; }
    bool erase(int key);
    void clear();
    std::size_t size() const;
    bool empty() const { return size() == 0; }

    // Iterates the present entries in key order as (key, record) pairs.
    class const_iterator {
    public:
        using value_type = std::pair<int, TileInfo*>;
        using iterator_category = std::forward_iterator_tag;
        using difference_type = std::ptrdiff_t;
        using pointer = const value_type*;
        using reference = const value_type&;

        const_iterator(const SurroundingTiles* owner, int key) : owner_(owner), current_(key, nullptr) {
            skipEmpty();
        }
        reference operator*() const { return current_; }
        pointer operator->() const { return &current_; }
        const_iterator& operator++() {
            ++current_.first;
            skipEmpty();
            return *this;
        }
        bool operator==(const const_iterator& o) const { return current_.first == o.current_.first; }
        bool operator!=(const const_iterator& o) const { return !(*this == o); }

    private:
        void skipEmpty() {
            while (current_.first <= kLastKey && owner_->find(current_.first) == nullptr) ++current_.first;
            current_.second = current_.first <= kLastKey ? owner_->find(current_.first) : nullptr;
        }
        const SurroundingTiles* owner_;
        value_type current_;
    };
    const_iterator begin() const { return const_iterator(this, kFirstKey); }
    const_iterator end() const { return const_iterator(this, kLastKey + 1); }

private:
    std::array<engine::RefPtr<TileInfo>, kLastKey + 1> slots_{};  // slot 0 unused
};
