#include "backend/sdl/sdl_damage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "backend/sdl/sdl_rects.h"

namespace engine::sdl {

namespace {

constexpr int kMaxDamageRects = 8;         // rectangles a frame redraws at most
constexpr int kMaxRawDamage = 256;         // differing pieces beyond which the frame is redrawn whole
constexpr int64_t kJoinWastePixels = 4096; // two rectangles whose joint box adds no more than this become one
constexpr double kWholeRedrawShare = 0.6;  // of the output: more damage than this redraws it all
constexpr int kMaxGrowPasses = 16;         // rounds of growing rectangles around stretched copies
constexpr int kBoundsMargin = 1;           // pixels around a piece's float bounds (SDL truncates)
constexpr std::size_t kMaxAlignedUnits = 512 * 512;  // differing runs of units lined up at most (their product)

int64_t joinWaste(const SDL_Rect& a, const SDL_Rect& b) {
    return area(box(a, b)) - area(a) - area(b) + area(intersect(a, b));
}

bool sameVertex(const SDL_Vertex& a, const SDL_Vertex& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool sameColor(const SDL_Color& a, const SDL_Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Joins rectangles until none overlap and none are worth joining.
void joinClose(std::vector<SDL_Rect>& rects) {
    bool joined = true;
    while (joined) {
        joined = false;
        for (std::size_t i = 0; i < rects.size(); ++i) {
            for (std::size_t j = i + 1; j < rects.size();) {
                if (overlaps(rects[i], rects[j]) || joinWaste(rects[i], rects[j]) <= kJoinWastePixels) {
                    rects[i] = box(rects[i], rects[j]);
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                    joined = true;
                } else {
                    ++j;
                }
            }
        }
    }
}

void joinCheapestPair(std::vector<SDL_Rect>& rects) {
    std::size_t bestI = 0, bestJ = 1;
    int64_t best = -1;
    for (std::size_t i = 0; i < rects.size(); ++i) {
        for (std::size_t j = i + 1; j < rects.size(); ++j) {
            const int64_t waste = joinWaste(rects[i], rects[j]);
            if (best < 0 || waste < best) {
                best = waste;
                bestI = i;
                bestJ = j;
            }
        }
    }
    rects[bestI] = box(rects[bestI], rects[bestJ]);
    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bestJ));
}

// How SDL's software renderer draws two triangles of four corners: an
// upright quad of one colour becomes a rectangle copy (or fill) of exactly
// `place`; a copy of another size than its texels, or a mirrored one, is
// narrowed to the clip by its source, unless it reaches out of the output
// (it is then stretched whole first), so clipping changes its pixels.
struct QuadDraw {
    bool copy = false;
    SDL_Rect place{};
    bool clipSensitive = false;
};

QuadDraw quadDraw(const SDL_Vertex* v, const int* corners, bool textured, int texw, int texh, int outputW, int outputH) {
    QuadDraw draw;
    float x0 = v[corners[0]].position.x, x1 = x0, y0 = v[corners[0]].position.y, y1 = y0;
    for (int k = 1; k < 4; ++k) {
        const SDL_FPoint& p = v[corners[k]].position;
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    const SDL_Vertex* topLeft = nullptr;
    const SDL_Vertex* bottomRight = nullptr;
    for (int k = 0; k < 4; ++k) {
        const SDL_Vertex& c = v[corners[k]];
        const bool onX = c.position.x == x0 || c.position.x == x1, onY = c.position.y == y0 || c.position.y == y1;
        if (!onX || !onY || !sameColor(c.color, v[corners[0]].color)) return draw;  // two triangles
        if (c.position.x == x0 && c.position.y == y0) topLeft = &c;
        if (c.position.x == x1 && c.position.y == y1) bottomRight = &c;
    }
    if (!topLeft || !bottomRight) return draw;
    draw.copy = true;
    draw.place = SDL_Rect{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
    if (!textured) {
        // A fill is at least a pixel wide and high.
        draw.place.w = std::max(draw.place.w, 1);
        draw.place.h = std::max(draw.place.h, 1);
        return draw;
    }
    const int sx = static_cast<int>(topLeft->tex_coord.x * static_cast<float>(texw));
    const int sy = static_cast<int>(topLeft->tex_coord.y * static_cast<float>(texh));
    const int sw = static_cast<int>(bottomRight->tex_coord.x * static_cast<float>(texw) - static_cast<float>(sx));
    const int sh = static_cast<int>(bottomRight->tex_coord.y * static_cast<float>(texh) - static_cast<float>(sy));
    const SDL_Rect& d = draw.place;
    const bool inside = d.x >= 0 && d.y >= 0 && d.x + d.w <= outputW && d.y + d.h <= outputH;
    draw.clipSensitive = sw < 0 || sh < 0 || ((sw != d.w || sh != d.h) && inside);
    return draw;
}

}  // namespace

// FNV-1a on 32-bit words: what is hashed is made of them.
void DamageTracker::Hash::add(uint32_t word) {
    constexpr uint64_t kPrime = 1099511628211ull;
    value = (value ^ word) * kPrime;
}

void DamageTracker::Hash::add(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::size_t i = 0;
    for (; i + 4 <= size; i += 4) {
        uint32_t word;
        std::memcpy(&word, bytes + i, 4);
        add(word);
    }
    for (; i < size; ++i) add(static_cast<uint32_t>(bytes[i]));
}

std::vector<SDL_Rect> mergeDamage(std::vector<SDL_Rect> rects, int maxCount) {
    rects.erase(std::remove_if(rects.begin(), rects.end(), [](const SDL_Rect& r) { return isEmpty(r); }), rects.end());
    joinClose(rects);
    while (static_cast<int>(rects.size()) > std::max(1, maxCount)) {
        joinCheapestPair(rects);
        joinClose(rects);
    }
    return rects;
}

void DamageTracker::Frame::clear() {
    units.clear();
    calls.clear();
    batches.clear();
    pieces.clear();
    vertices.clear();
    indices.clear();
    rects.clear();
}

void DamageTracker::beginFrame(int w, int h) {
    current_.clear();
    current_.width = w;
    current_.height = h;
    // An unknown last frame: every call goes out as it comes, as without tracking.
    direct_ = !valid_ || previous_.width != w || previous_.height != h;
}

void DamageTracker::goDirect(SDL_Renderer* target) {
    if (direct_) return;
    direct_ = true;
    for (const Call& call : current_.calls) issue(target, call, nullptr);
}

uint32_t DamageTracker::addBatch(const SDL_Vertex* vertices, int count, const int* indices, int indexCount,
                                 SDL_Texture* texture) {
    Batch batch;
    batch.firstVertex = static_cast<uint32_t>(current_.vertices.size());
    batch.vertexCount = static_cast<uint32_t>(count);
    batch.firstPiece = static_cast<uint32_t>(current_.pieces.size());
    current_.vertices.insert(current_.vertices.end(), vertices, vertices + count);
    const uint32_t firstIndex = static_cast<uint32_t>(current_.indices.size());
    current_.indices.insert(current_.indices.end(), indices, indices + indexCount);
    int texw = 0, texh = 0;
    if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &texw, &texh);
    // Pieces: triangles joined while each shares a vertex with the one
    // before, so that SDL's pairing of two triangles into one copy never
    // spans two pieces.
    const int* idx = current_.indices.data() + firstIndex;
    int start = 0;
    for (int t = 0; t < indexCount; t += 3) {
        const int next = t + 3;
        const bool joinsNext = next + 3 <= indexCount && [&] {
            for (int a = t; a < next; ++a) {
                for (int b = next; b < next + 3; ++b) {
                    if (idx[a] == idx[b]) return true;
                }
            }
            return false;
        }();
        if (joinsNext) continue;
        Piece piece;
        piece.firstIndex = firstIndex + static_cast<uint32_t>(start);
        piece.indexCount = static_cast<uint32_t>(next - start);
        float x0 = vertices[idx[start]].position.x, x1 = x0, y0 = vertices[idx[start]].position.y, y1 = y0;
        for (int k = start; k < next; ++k) {
            const SDL_FPoint& p = vertices[idx[k]].position;
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
        const int px0 = static_cast<int>(std::floor(x0)) - kBoundsMargin, py0 = static_cast<int>(std::floor(y0)) - kBoundsMargin;
        const int px1 = static_cast<int>(std::ceil(x1)) + kBoundsMargin, py1 = static_cast<int>(std::ceil(y1)) + kBoundsMargin;
        piece.bounds = SDL_Rect{px0, py0, px1 - px0, py1 - py0};
        if (piece.indexCount == 6) {
            // The two triangles' four corners.
            int corners[4] = {idx[start], idx[start + 1], idx[start + 2], -1};
            for (int k = start + 3; k < next; ++k) {
                if (idx[k] != corners[0] && idx[k] != corners[1] && idx[k] != corners[2]) corners[3] = idx[k];
            }
            if (corners[3] >= 0) {
                const QuadDraw draw = quadDraw(vertices, corners, texture != nullptr, texw, texh, current_.width, current_.height);
                // A copy touches its place alone: tiles side by side stay apart.
                if (draw.copy) piece.bounds = draw.place;
                piece.clipSensitive = draw.clipSensitive;
            } else {
                piece.clipSensitive = texture != nullptr;
            }
        } else {
            // Longer runs of joined triangles are not ours; taken as copies to be safe.
            piece.clipSensitive = texture && piece.indexCount > 6;
        }
        current_.pieces.push_back(piece);
        start = next;
    }
    batch.pieceCount = static_cast<uint32_t>(current_.pieces.size()) - batch.firstPiece;
    current_.batches.push_back(batch);
    return static_cast<uint32_t>(current_.batches.size() - 1);
}

void DamageTracker::addGeometry(SDL_Renderer* target, uint32_t batch, SDL_Texture* texture, SDL_BlendMode blend,
                                SDL_ScaleMode scale, const SDL_Rect& clip) {
    Call call;
    call.texture = texture;
    call.blend = blend;
    call.scale = scale;
    call.clip = clip;
    call.batch = batch;
    const Batch& b = current_.batches[batch];
    SDL_Rect bounds{};
    for (uint32_t p = 0; p < b.pieceCount; ++p) bounds = box(bounds, current_.pieces[b.firstPiece + p].bounds);
    call.bounds = intersect(intersect(bounds, clip), SDL_Rect{0, 0, current_.width, current_.height});
    current_.calls.push_back(call);
    if (direct_) issue(target, call, nullptr);
}

void DamageTracker::addFill(SDL_Renderer* target, const SDL_Color& color, const SDL_Rect* rects, int count) {
    Call call;
    call.fill = true;
    call.color = color;
    call.clip = SDL_Rect{0, 0, current_.width, current_.height};
    call.firstRect = static_cast<uint32_t>(current_.rects.size());
    call.rectCount = static_cast<uint32_t>(count);
    current_.rects.insert(current_.rects.end(), rects, rects + count);
    for (int i = 0; i < count; ++i) call.bounds = box(call.bounds, intersect(rects[i], call.clip));
    current_.calls.push_back(call);
    if (direct_) issue(target, call, nullptr);
}

// within null: as the frame goes out without tracking. A skipped call still
// sets its texture's modes: SDL reads the scale mode when it runs its queue,
// so the last call of a texture decides it for all of them.
void DamageTracker::setModes(SDL_Renderer* target, const Call& call) {
    if (call.fill) return;
    if (call.texture) {
        SDL_SetTextureBlendMode(call.texture, call.blend);
        SDL_SetTextureScaleMode(call.texture, call.scale);
    } else {
        SDL_SetRenderDrawBlendMode(target, call.blend);
    }
}

void DamageTracker::issue(SDL_Renderer* target, const Call& call, const SDL_Rect* within) {
    if (call.fill) {
        const SDL_Rect clip = within ? intersect(call.clip, *within) : call.clip;
        if (isEmpty(clip)) return;
        SDL_RenderSetClipRect(target, within ? &clip : nullptr);
        SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(target, call.color.r, call.color.g, call.color.b, call.color.a);
        const SDL_Rect* rects = current_.rects.data() + call.firstRect;
        const bool whole = call.rectCount == 1 && sameRect(rects[0], call.clip);
        if (whole && !within) {
            SDL_RenderClear(target);
        } else {
            SDL_RenderFillRects(target, rects, static_cast<int>(call.rectCount));
        }
        return;
    }
    setModes(target, call);
    const SDL_Rect clip = within ? intersect(call.clip, *within) : call.clip;
    const Batch& batch = current_.batches[call.batch];
    if (isEmpty(clip) || !overlaps(call.bounds, clip) || batch.pieceCount == 0) return;
    const int* indices = current_.indices.data() + current_.pieces[batch.firstPiece].firstIndex;
    int indexCount = 0;
    if (within) {
        scratch_.clear();
        for (uint32_t p = 0; p < batch.pieceCount; ++p) {
            const Piece& piece = current_.pieces[batch.firstPiece + p];
            if (!overlaps(piece.bounds, clip)) continue;
            const int* first = current_.indices.data() + piece.firstIndex;
            scratch_.insert(scratch_.end(), first, first + piece.indexCount);
        }
        indices = scratch_.data();
        indexCount = static_cast<int>(scratch_.size());
    } else {
        for (uint32_t p = 0; p < batch.pieceCount; ++p) indexCount += static_cast<int>(current_.pieces[batch.firstPiece + p].indexCount);
    }
    if (indexCount == 0) return;
    SDL_RenderSetClipRect(target, &clip);
    SDL_RenderGeometry(target, call.texture, current_.vertices.data() + batch.firstVertex,
                       static_cast<int>(batch.vertexCount), indices, indexCount);
}

bool DamageTracker::sameKind(const Call& a, const Call& b) {
    return a.fill == b.fill && a.texture == b.texture && a.blend == b.blend && a.scale == b.scale &&
           sameRect(a.clip, b.clip);
}

// The pieces that reach the output and the fills, in drawing order.
void DamageTracker::listUnits(Frame& frame) {
    frame.units.clear();
    const SDL_Rect output{0, 0, frame.width, frame.height};
    for (uint32_t c = 0; c < frame.calls.size(); ++c) {
        const Call& call = frame.calls[c];
        if (call.fill) {
            frame.units.push_back(Unit{c, kNoPiece, call.bounds});
            continue;
        }
        const Batch& batch = frame.batches[call.batch];
        for (uint32_t p = batch.firstPiece; p < batch.firstPiece + batch.pieceCount; ++p) {
            const SDL_Rect reach = intersect(intersect(frame.pieces[p].bounds, call.clip), output);
            if (!isEmpty(reach)) frame.units.push_back(Unit{c, p, reach});
        }
    }
}

// What a unit draws, as a number: its call's texture, modes and clip, then
// the piece's corners with the shape of their sharing (or the fill's colour
// and rectangles).
uint64_t DamageTracker::unitHash(const Frame& frame, const Unit& unit) {
    const Call& call = frame.calls[unit.call];
    Hash h;
    h.add(call.fill ? 1u : 0u);
    h.add(&call.texture, sizeof call.texture);
    h.add(static_cast<uint32_t>(call.blend));
    h.add(static_cast<uint32_t>(call.scale));
    h.add(&call.clip, sizeof call.clip);
    if (unit.piece == kNoPiece) {
        h.add(&call.color, sizeof call.color);
        h.add(frame.rects.data() + call.firstRect, sizeof(SDL_Rect) * call.rectCount);
        return h.value;
    }
    const Piece& piece = frame.pieces[unit.piece];
    const uint32_t first = frame.batches[call.batch].firstVertex;
    const int* idx = frame.indices.data() + piece.firstIndex;
    for (uint32_t k = 0; k < piece.indexCount; ++k) {
        h.add(static_cast<uint32_t>(idx[k] - idx[0]));
        h.add(&frame.vertices[first + static_cast<uint32_t>(idx[k])], sizeof(SDL_Vertex));
    }
    return h.value;
}

bool DamageTracker::sameUnit(const Frame& a, const Unit& ua, const Frame& b, const Unit& ub) {
    if ((ua.piece == kNoPiece) != (ub.piece == kNoPiece)) return false;
    const Call& ca = a.calls[ua.call];
    const Call& cb = b.calls[ub.call];
    if (!sameKind(ca, cb)) return false;
    if (ua.piece == kNoPiece) {
        if (!sameColor(ca.color, cb.color) || ca.rectCount != cb.rectCount) return false;
        for (uint32_t i = 0; i < ca.rectCount; ++i) {
            if (!sameRect(a.rects[ca.firstRect + i], b.rects[cb.firstRect + i])) return false;
        }
        return true;
    }
    const Piece& pa = a.pieces[ua.piece];
    const Piece& pb = b.pieces[ub.piece];
    if (pa.indexCount != pb.indexCount) return false;
    const int* ia = a.indices.data() + pa.firstIndex;
    const int* ib = b.indices.data() + pb.firstIndex;
    const uint32_t va = a.batches[ca.batch].firstVertex, vb = b.batches[cb.batch].firstVertex;
    for (uint32_t k = 0; k < pa.indexCount; ++k) {
        if (ia[k] - ia[0] != ib[k] - ib[0]) return false;
        if (!sameVertex(a.vertices[va + static_cast<uint32_t>(ia[k])], b.vertices[vb + static_cast<uint32_t>(ib[k])])) {
            return false;
        }
    }
    return true;
}

// Damage as raw rectangles; false when the frame is to be redrawn whole
// (too much differs). The two frames' pieces and fills, in drawing order,
// are lined up by their longest common run of units alike: a pixel that no
// unit left over reaches sees the same draws in the same order in both.
// Pieces coming, going or moving between calls (an animation frame on a
// shared page) then damage only what they draw.
bool DamageTracker::compare(std::vector<SDL_Rect>& out) {
    const std::vector<Unit>& was = previous_.units;
    const std::vector<Unit>& now = current_.units;
    std::size_t lo = 0, endWas = was.size(), endNow = now.size();
    while (lo < endWas && lo < endNow && sameUnit(previous_, was[lo], current_, now[lo])) ++lo;
    while (endWas > lo && endNow > lo && sameUnit(previous_, was[endWas - 1], current_, now[endNow - 1])) {
        --endWas;
        --endNow;
    }
    const std::size_t n = endWas - lo, m = endNow - lo;
    if (n * m > kMaxAlignedUnits) return false;
    hashWas_.resize(n);
    hashNow_.resize(m);
    for (std::size_t k = 0; k < n; ++k) hashWas_[k] = unitHash(previous_, was[lo + k]);
    for (std::size_t k = 0; k < m; ++k) hashNow_[k] = unitHash(current_, now[lo + k]);
    // Units alike are at most those whose numbers both frames have; when
    // even that leaves too many over (a scrolling level), say so at once.
    sortedWas_ = hashWas_;
    sortedNow_ = hashNow_;
    std::sort(sortedWas_.begin(), sortedWas_.end());
    std::sort(sortedNow_.begin(), sortedNow_.end());
    std::size_t alike = 0;
    for (std::size_t a = 0, b = 0; a < n && b < m;) {
        if (sortedWas_[a] == sortedNow_[b]) {
            ++alike;
            ++a;
            ++b;
        } else if (sortedWas_[a] < sortedNow_[b]) {
            ++a;
        } else {
            ++b;
        }
    }
    if (n + m - 2 * alike > static_cast<std::size_t>(kMaxRawDamage)) return false;
    // common_[i][j]: the longest run alike in the rest of both from i and j on.
    common_.assign((n + 1) * (m + 1), 0);
    const auto at = [this, m](std::size_t i, std::size_t j) -> uint16_t& { return common_[i * (m + 1) + j]; };
    for (std::size_t i = n; i-- > 0;) {
        for (std::size_t j = m; j-- > 0;) {
            at(i, j) = hashWas_[i] == hashNow_[j] ? static_cast<uint16_t>(at(i + 1, j + 1) + 1)
                                                  : std::max(at(i + 1, j), at(i, j + 1));
        }
    }
    std::size_t i = 0, j = 0;
    while (i < n || j < m) {
        if (static_cast<int>(out.size()) > kMaxRawDamage) return false;
        if (i < n && j < m && hashWas_[i] == hashNow_[j] && at(i, j) == at(i + 1, j + 1) + 1) {
            // Alike by number; two units that only share it are both damage.
            if (!sameUnit(previous_, was[lo + i], current_, now[lo + j])) {
                out.push_back(was[lo + i].bounds);
                out.push_back(now[lo + j].bounds);
            }
            ++i;
            ++j;
        } else if (j == m || (i < n && at(i + 1, j) >= at(i, j + 1))) {
            out.push_back(was[lo + i++].bounds);
        } else {
            out.push_back(now[lo + j++].bounds);
        }
    }
    return static_cast<int>(out.size()) <= kMaxRawDamage;
}

// Grows the damage so that every stretched or mirrored copy it touches lies
// wholly in one rectangle; true when it grew.
bool DamageTracker::holdSensitiveCopies(std::vector<SDL_Rect>& damage) const {
    const SDL_Rect output{0, 0, current_.width, current_.height};
    const std::size_t before = damage.size();
    for (const Call& call : current_.calls) {
        if (call.fill) continue;
        const Batch& batch = current_.batches[call.batch];
        for (uint32_t p = 0; p < batch.pieceCount; ++p) {
            const Piece& piece = current_.pieces[batch.firstPiece + p];
            if (!piece.clipSensitive) continue;
            const SDL_Rect reach = intersect(intersect(piece.bounds, call.clip), output);
            if (isEmpty(reach)) continue;
            bool touched = false, held = false;
            for (std::size_t d = 0; d < before; ++d) {
                if (!overlaps(damage[d], reach)) continue;
                touched = true;
                held = contains(damage[d], reach);
                break;
            }
            if (touched && !held) damage.push_back(reach);
        }
    }
    if (damage.size() == before) return false;
    damage = mergeDamage(std::move(damage), kMaxDamageRects);
    return true;
}

void DamageTracker::endFrame(SDL_Renderer* target) {
    const SDL_Rect output{0, 0, current_.width, current_.height};
    bool whole = direct_;
    std::vector<SDL_Rect> damage;
    listUnits(current_);
    if (!whole) whole = !compare(damage);
    if (!whole) {
        for (SDL_Rect& r : damage) r = intersect(r, output);
        damage = mergeDamage(std::move(damage), kMaxDamageRects);
        int passes = 0;
        while (holdSensitiveCopies(damage)) {
            if (++passes > kMaxGrowPasses) {
                whole = true;
                break;
            }
        }
        int64_t damaged = 0;
        for (const SDL_Rect& r : damage) damaged += area(r);
        whole = whole || static_cast<double>(damaged) > kWholeRedrawShare * static_cast<double>(area(output));
    }
    if (whole) {
        if (!direct_) {
            for (const Call& call : current_.calls) issue(target, call, nullptr);
        }
        damage_.assign(1, output);
    } else {
        for (const Call& call : current_.calls) {
            bool any = false;
            for (const SDL_Rect& d : damage) {
                if (!overlaps(call.bounds, d)) continue;
                issue(target, call, &d);
                any = true;
            }
            if (!any) setModes(target, call);
        }
        damage_ = std::move(damage);
    }
    std::swap(previous_, current_);
    valid_ = true;
}

double DamageTracker::damagedPixels() const {
    double total = 0.0;
    for (const SDL_Rect& r : damage_) total += static_cast<double>(area(r));
    return total;
}

}  // namespace engine::sdl
