#include "characters/tile_sweep.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "level/tile_map_layer.h"

namespace {

using engine::Rect;
using engine::Vec2;

// Float noise on a face that the box already touches, points.
constexpr float kEdgeSlack = 0.01f;
// The highest face, above the feet, that a box moving across climbs instead
// of being stopped by, points. Running over a one-tile gap at full speed the
// feet sink about 2.4 points before the far edge.
constexpr float kClimbablePoints = 6.f;
// A head that overlaps a ceiling tile by less than this, across, slips past
// its corner instead of stopping the rise, points.
constexpr float kHeadGracePoints = 2.f;
// Feet this close above a floor stand on it, points.
constexpr float kGroundProbePoints = 0.5f;

Rect shifted(const Rect& r, float dx, float dy) {
    return Rect(r.origin.x + dx, r.origin.y + dy, r.size.width, r.size.height);
}

float overlapAcross(const Rect& a, const Rect& b) { return std::min(a.maxX(), b.maxX()) - std::max(a.minX(), b.minX()); }

TileContact contactOf(const Rect& rect, const Vec2& coord, int tag) {
    TileContact c;
    c.met = true;
    c.rect = rect;
    c.tileCoord = coord;
    c.tag = tag;
    return c;
}

bool isFree(const TileMapLayer& layer, const Rect& area, bool hiddenToo) {
    bool free = true;
    layer.forEachSolidTileIn(area, hiddenToo, [&](const Rect&, const Vec2&, int) { free = false; });
    return free;
}

// The first face met by the leading edge moving across by dx, and the highest
// top of the tiles that make it.
struct SideFace {
    bool found = false;
    float face = 0.f;
    float highestTop = 0.f;
    TileContact contact;
};

SideFace sideFaceAhead(const TileMapLayer& layer, const Rect& box, float dx) {
    const Rect area = dx > 0.f ? Rect(box.maxX(), box.minY(), dx, box.size.height)
                               : Rect(box.minX() + dx, box.minY(), -dx, box.size.height);
    SideFace best;
    layer.forEachSolidTileIn(area, false, [&](const Rect& tile, const Vec2& coord, int tag) {
        const float face = dx > 0.f ? tile.minX() : tile.maxX();
        const bool ahead = dx > 0.f ? face >= box.maxX() - kEdgeSlack : face <= box.minX() + kEdgeSlack;
        if (!ahead) return;
        const bool nearer = !best.found || (dx > 0.f ? face < best.face : face > best.face);
        if (nearer) {
            best.found = true;
            best.face = face;
            best.highestTop = tile.maxY();
            best.contact = contactOf(tile, coord, tag);
        } else if (face == best.face) {
            best.highestTop = std::max(best.highestTop, tile.maxY());
        }
    });
    return best;
}

void moveAcross(const TileMapLayer& layer, Rect& box, float dx, const SweepRules& rules, SweepOutcome& out) {
    if (dx == 0.f) return;
    const SideFace wall = sideFaceAhead(layer, box, dx);
    if (!wall.found) {
        box.origin.x += dx;
        return;
    }
    const float rise = wall.highestTop - box.minY();
    if (rules.climbsSmallSteps && rise <= kClimbablePoints) {
        const Rect raised = shifted(box, 0.f, rise);
        const Rect path(std::min(raised.minX(), raised.minX() + dx), raised.minY(), raised.size.width + std::fabs(dx),
                        raised.size.height);
        if (isFree(layer, path, false)) {
            box = shifted(raised, dx, 0.f);
            return;
        }
    }
    box.origin.x = dx > 0.f ? wall.face - box.size.width : wall.face;
    (dx > 0.f ? out.right : out.left) = wall.contact;
}

// Of the tiles making one face, the one under (or over) the box's middle,
// else the one it overlaps most.
struct FaceTiles {
    bool found = false;
    float face = 0.f;
    TileContact contact;
    float contactOverlap = -1.f;
    float widestOverlap = 0.f;
    bool onLeft = false;  // the widest overlap lies left of the box's middle
};

void consider(FaceTiles& f, const Rect& box, float face, bool nearer, const Rect& tile, const Vec2& coord, int tag) {
    if (nearer) f = FaceTiles();
    if (!nearer && (!f.found || face != f.face)) return;
    const float overlap = overlapAcross(box, tile);
    const bool middle = tile.minX() <= box.midX() && box.midX() < tile.maxX();
    const float rank = middle ? std::numeric_limits<float>::max() : overlap;
    f.found = true;
    f.face = face;
    if (rank > f.contactOverlap) {
        f.contact = contactOf(tile, coord, tag);
        f.contactOverlap = rank;
    }
    if (overlap > f.widestOverlap) {
        f.widestOverlap = overlap;
        f.onLeft = tile.midX() < box.midX();
    }
}

FaceTiles floorBelow(const TileMapLayer& layer, const Rect& box, float depth) {
    FaceTiles best;
    const Rect area(box.minX(), box.minY() - depth, box.size.width, depth);
    layer.forEachSolidTileIn(area, false, [&](const Rect& tile, const Vec2& coord, int tag) {
        const float face = tile.maxY();
        if (face > box.minY() + kEdgeSlack) return;
        consider(best, box, face, !best.found || face > best.face, tile, coord, tag);
    });
    return best;
}

FaceTiles ceilingAbove(const TileMapLayer& layer, const Rect& box, float height, bool hiddenToo) {
    FaceTiles best;
    const Rect area(box.minX(), box.maxY(), box.size.width, height);
    layer.forEachSolidTileIn(area, hiddenToo, [&](const Rect& tile, const Vec2& coord, int tag) {
        const float face = tile.minY();
        if (face < box.maxY() - kEdgeSlack) return;
        consider(best, box, face, !best.found || face < best.face, tile, coord, tag);
    });
    return best;
}

void moveDown(const TileMapLayer& layer, Rect& box, float dy, SweepOutcome& out) {
    const FaceTiles floor = floorBelow(layer, box, -dy);
    if (!floor.found) {
        box.origin.y += dy;
        return;
    }
    box.origin.y = floor.face;
    out.feet = floor.contact;
}

void moveUp(const TileMapLayer& layer, Rect& box, float dy, const SweepRules& rules, SweepOutcome& out) {
    const bool hidden = rules.headStrikesHiddenBlocks;
    const FaceTiles ceiling = ceilingAbove(layer, box, dy, hidden);
    if (!ceiling.found) {
        box.origin.y += dy;
        return;
    }
    if (ceiling.widestOverlap < kHeadGracePoints) {
        // Grazing a corner: slip past it sideways, if there is room.
        const float nudge = ceiling.onLeft ? ceiling.widestOverlap : -ceiling.widestOverlap;
        const Rect slipped = shifted(box, nudge, 0.f);
        const Rect path(slipped.minX(), slipped.minY(), slipped.size.width, slipped.size.height + dy);
        if (isFree(layer, path, hidden)) {
            box = shifted(slipped, 0.f, dy);
            return;
        }
    }
    box.origin.y = ceiling.face - box.size.height;
    out.head = ceiling.contact;
}

}  // namespace

SweepOutcome sweepBox(const TileMapLayer& layer, const Rect& box, const Vec2& delta, const SweepRules& rules) {
    SweepOutcome out;
    Rect moving = box;
    moveAcross(layer, moving, delta.x, rules, out);
    if (delta.y > 0.f) {
        moveUp(layer, moving, delta.y, rules, out);
    } else {
        if (delta.y < 0.f) moveDown(layer, moving, delta.y, out);
        if (!out.feet.met) {
            const FaceTiles floor = floorBelow(layer, moving, kGroundProbePoints);
            if (floor.found) {
                moving.origin.y = floor.face;
                out.feet = floor.contact;
            }
        }
    }
    out.moved = moving.origin - box.origin;
    return out;
}
