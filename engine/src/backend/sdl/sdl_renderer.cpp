/*
 * Turns triangles, clips and labels into SDL_RenderGeometry calls, joining neighbouring draws into
 * one batch while texture and mode allow. Draws pass through append, which drops what is off the
 * output and picks the cheapest form, then openBatch, which flushes when the batch cannot take
 * them. flush sends the batch once per rectangle of the current clip region, either straight to
 * SDL or into the damage tracker. The clear waits for the first flush, since the first draws may
 * hide it. Everything is drawn between beginFrame and endFrame. Textures are uploaded at their
 * first draw, through a binding that the engine texture owns and the renderer also knows.
 */
#include "backend/sdl/sdl_renderer.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#include "backend/sdl/sdl_fonts.h"
#include "backend/sdl/sdl_atlas.h"
#include "backend/sdl/sdl_rects.h"
#include "engine/node.h"
#include "engine/scene_director.h"
#include "engine/text_label.h"
#include "engine/texture.h"

namespace engine::sdl {

namespace {

constexpr uint64_t kLabelKeepFrames = 120;  // an undrawn label's picture is dropped after this
constexpr uint64_t kLabelSweepEvery = 60;   // frames between sweeps
constexpr int kCoverSplitArea = 128 * 128;  // pixels: smaller blended pictures go out whole
constexpr int kCoverCell = 32;              // texels, the side of a cell of a split picture
// Stretched copies kept, in screens of pixels: the far sky's two copies
// (each a little taller than the screen) and small pictures.
constexpr double kStretchBudgetScreens = 2.5;
// The window's own pixel format on X11 and what OpenGL takes as it is: an
// opaque picture is then copied, not converted, every frame.
constexpr Uint32 kTextureFormat = SDL_PIXELFORMAT_ARGB8888;

SDL_Color toSdl(const Color4& c) { return SDL_Color{c.r, c.g, c.b, c.a}; }

// The match is exact: triangles whose shared corners differ even by rounding are not taken for a
// quad and go out as two triangles.
bool samePlace(const Vertex& a, const Vertex& b) {
    return a.position == b.position && a.uv == b.uv && a.color == b.color;
}

// The parts of a outside hole: up to four rectangles (above, below, left,
// right of the hole).
void subtract(const SDL_Rect& a, const SDL_Rect& hole, std::vector<SDL_Rect>& out) {
    const SDL_Rect cut = intersect(a, hole);
    if (isEmpty(cut)) {
        out.push_back(a);
        return;
    }
    // For a = 0,0 100x100 and a hole at 20,30 of 40x50: 100x30 above, 100x20 below at y 80, 20x50
    // on the left and 40x50 on the right at x 60. The pieces never overlap, so a blended draw
    // repeated for each of them touches a pixel once.
    const SDL_Rect pieces[4] = {
        {a.x, a.y, a.w, cut.y - a.y},
        {a.x, cut.y + cut.h, a.w, a.y + a.h - (cut.y + cut.h)},
        {a.x, cut.y, cut.x - a.x, cut.h},
        {cut.x + cut.w, cut.y, a.x + a.w - (cut.x + cut.w), cut.h},
    };
    for (const SDL_Rect& p : pieces) {
        if (!isEmpty(p)) out.push_back(p);
    }
}

// White glyph coverage of src into dst at (x, y), keeping the larger alpha
// where lines or glyphs overlap. Both ARGB8888.
void mergeCoverage(SDL_Surface* dst, SDL_Surface* src, int x, int y) {
    for (int sy = 0; sy < src->h; ++sy) {
        const int dy = y + sy;
        // Lines may hang over the label's box, an outline even at negative places; what falls
        // outside dst is skipped, not wrapped into another row.
        if (dy < 0 || dy >= dst->h) continue;
        const auto* srow = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(src->pixels) + sy * src->pitch);
        auto* drow = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst->pixels) + dy * dst->pitch);
        for (int sx = 0; sx < src->w; ++sx) {
            const int dx = x + sx;
            if (dx < 0 || dx >= dst->w) continue;
            // The larger alpha, not the sum: 200 over 120 stays 200, so crossing glyphs do not
            // thicken each other's soft edges. The colour is white throughout, which lets the
            // vertex colour tint it.
            const uint32_t a = std::max(srow[sx] >> 24, drow[dx] >> 24);
            drow[dx] = (a << 24) | 0x00FFFFFFu;
        }
    }
}

// RGBA bytes to ARGB8888 on a little-endian machine (bytes B, G, R, A):
// red and blue change places.
void rgbaToArgbInPlace(uint8_t* pixels, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) std::swap(pixels[i * 4], pixels[i * 4 + 2]);
}

// Fully transparent, and null when SDL cannot allocate it. The caller frees the surface.
SDL_Surface* blankCoverage(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (s) SDL_memset(s->pixels, 0, static_cast<size_t>(s->pitch) * static_cast<size_t>(s->h));
    return s;
}

// Gives ARGB8888, as mergeCoverage needs, or null if rendering or converting fails. The caller
// frees the result; the surface it was converted from is freed here.
SDL_Surface* renderLine(TTF_Font* font, const std::string& text) {
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!glyphs || glyphs->format->format == SDL_PIXELFORMAT_ARGB8888) return glyphs;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(glyphs);
    return converted;
}

}  // namespace

/// The SDL textures of one engine texture, one per renderer that drew it.
struct TextureBindingEntry {
    // Not owned. The renderer detaches itself from its bindings when it is destroyed, so this
    // pointer does not outlive it.
    SdlRenderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;  // null: it could not be made (tried once)
    AtlasSlot slot;                  // slot.page: the picture lives in a shared page
};

// Hangs on the engine texture, which owns it, and holds at most one entry per renderer because
// textureOf adds only after find has failed. Pointers and references to entries last until the
// next add or detach, which may move the vector's elements.
class TextureBinding : public TextureBackendHandle {
public:
    using Entry = TextureBindingEntry;

    ~TextureBinding() override {
        // Here the engine texture goes before the renderers: each one frees its SDL side and is
        // told to forget this binding, since ~SdlRenderer calls detach on all that is left in
        // bindings_.
        for (Entry& entry : entries_) {
            entry.renderer->release(entry);
            entry.renderer->forget(this);
        }
    }
    const Entry* find(const SdlRenderer* renderer) const {
        for (const Entry& entry : entries_) {
            if (entry.renderer == renderer) return &entry;
        }
        return nullptr;
    }
    const Entry& add(const Entry& entry) {
        entries_.push_back(entry);
        return entries_.back();
    }
    void detach(const SdlRenderer* renderer) {
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i].renderer != renderer) continue;
            // The entry is released before it is erased, because release reads its slot and
            // texture. The loop ends right after, as there is no second entry for the same
            // renderer.
            entries_[i].renderer->release(entries_[i]);
            entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }

private:
    std::vector<Entry> entries_;
};

void SdlRenderer::release(const TextureBinding::Entry& entry) {
    // First of all, while the texture still exists: flush has handed the tracker texture pointers
    // for this frame's draws.
    noteTextureChange();
    // For a picture in the atlas this is the page, so the splits of its neighbours go too; they
    // are worked out again at their next draw.
    forgetCovers(entry.texture);
    // A shared page outlives its pictures: only the slot goes back, with the stretched copies made
    // from its room. A texture of its own is destroyed.
    if (entry.slot.page) {
        stretches_.forget(entry.slot.page, &entry.slot.room);
        atlas_.release(entry.slot);
    } else if (entry.texture) {
        stretches_.forget(entry.texture, nullptr);
        SDL_DestroyTexture(entry.texture);
    }
}

// Splits are remembered by texture pointer and source rectangle, and both can come back with
// another picture in them. A stale split would then leave out or unblend the wrong cells.
void SdlRenderer::forgetCovers(const SDL_Texture* texture) {
    for (auto it = covers_.begin(); it != covers_.end();) {
        it = it->first.texture == texture ? covers_.erase(it) : std::next(it);
    }
}

SdlRenderer::SdlRenderer(SDL_Renderer* target, FontLibrary* fonts)
    : target_(target), fonts_(fonts), atlas_(target, kTextureFormat), stretches_(target) {
    assert(target);
    SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    // The shortcuts copy how SDL's software renderer treats quads, so they are on for that
    // renderer alone, and only if it can draw into textures.
    software_ = SDL_GetRendererInfo(target_, &info) == 0 && std::strcmp(info.name, "software") == 0 &&
                (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
    shortcuts_ = software_;
    tracking_ = software_;
    // A stretched copy is a texture as well, so the tracker hears of a change to one just as it
    // does for uploads.
    stretches_.setBeforeChange([this] { noteTextureChange(); });
}

void SdlRenderer::setDamageTracking(bool on) {
    // Asking for tracking on any other renderer than the software one leaves it off.
    tracking_ = on && software_;
    damage_.invalidate();
}

// Called before a texture is made, written or freed. Within a frame, draws may already be recorded
// against the old contents, so the tracker is given the target to go direct; between frames
// nothing is waiting and it is enough to invalidate it.
void SdlRenderer::noteTextureChange() {
    if (!tracking_) return;
    if (inFrame_) {
        damage_.goDirect(target_);
    } else {
        damage_.invalidate();
    }
}

SdlRenderer::~SdlRenderer() {
    // The callback holds this renderer's address, so it is taken out before anything else is torn
    // down.
    stretches_.setBeforeChange(nullptr);
    for (auto& entry : labels_) dropLabelPicture(entry.second);
    // The loop runs over a copy, so a change to bindings_ while detaching cannot upset it. The
    // engine textures may live on with their bindings, now without an entry for this renderer.
    const std::set<TextureBinding*> bindings = bindings_;
    for (TextureBinding* binding : bindings) binding->detach(this);
}

SDL_FPoint SdlRenderer::toPixels(const Vec2& world) const {
    const Vec2 p = mapping_.apply(world);
    return SDL_FPoint{p.x, p.y};
}

void SdlRenderer::beginFrame(const FrameInfo& info) {
    SDL_GetRendererOutputSize(target_, &outputWidth_, &outputHeight_);
    const PixelMapping mapping = PixelMapping::forFrame(info, outputWidth_, outputHeight_);
    // With another scale or offset the same world vertices land on other pixels, so nothing known
    // about the last frame's picture holds.
    if (mapping.scaleX != mapping_.scaleX || mapping.scaleY != mapping_.scaleY || mapping.offsetX != mapping_.offsetX ||
        mapping.offsetY != mapping_.offsetY) {
        damage_.invalidate();
    }
    mapping_ = mapping;
    // An output of 1280x720 has 921,600 pixels and so gets a budget of 2,304,000.
    stretches_.setBudget(static_cast<int64_t>(kStretchBudgetScreens * mapping_.outputArea()));

    geometryCalls_ = 0;
    stats_ = DrawStats();
    stats_.outputPixels = static_cast<double>(mapping_.outputArea());
    ++frames_;
    batch_.clear();
    indices_.clear();
    batchOpen_ = false;
    regions_.clear();
    // The whole output is the bottom of the clip stack. popClip never removes it, so
    // regions_.back() is valid throughout the frame, and clips left over from the last frame are
    // gone.
    regions_.push_back({SDL_Rect{0, 0, outputWidth_, outputHeight_}});

    SDL_RenderSetClipRect(target_, nullptr);
    if (tracking_) damage_.beginFrame(outputWidth_, outputHeight_);
    inFrame_ = true;
    // Cleared when the first run of draws goes out, unless it hides it all.
    clearPending_ = true;
    // cover_ gathers what has been drawn since the frame began, but only until the clear is
    // settled.
    cover_.reset();
    drawnBeforeClear_.clear();
    clearColor_ = info.clearColor;
}

// Settles the clear once per frame; later calls return at once. It must run before the waiting
// batch is sent, or the clear would wipe that batch out.
void SdlRenderer::clearUnlessCovered() {
    if (!clearPending_) return;
    clearPending_ = false;
    // The cover counts copies already sent ahead of the clear as well as the open batch, so
    // together they can spare it. Without an open batch the clear is carried out.
    if (batchOpen_ && cover_.covers(mapping_)) {
        stats_.clearSkipped = true;
        return;
    }
    const Color4f& c = clearColor_;
    // Out-of-range values are clamped before rounding, so the cast cannot wrap: 1.2 gives 255 and
    // 0.5 gives 128.
    auto channel = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    const SDL_Color color{channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
    // Opaque copies may have gone out already: the clear then fills the rest around them.
    std::vector<SDL_Rect> rest{SDL_Rect{0, 0, outputWidth_, outputHeight_}}, cut;
    for (const SDL_Rect& drawn : drawnBeforeClear_) {
        cut.clear();
        // Each drawn copy is cut out of what the ones before it left. On an 800x600 output, a copy
        // over the top 400 rows leaves one rectangle, 800x200 at y 400.
        for (const SDL_Rect& r : rest) subtract(r, drawn, cut);
        rest.swap(cut);
    }
    if (tracking_) {
        if (!rest.empty()) damage_.addFill(target_, color, rest.data(), static_cast<int>(rest.size()));
        return;
    }
    // A batch sent ahead of the clear may have left its own clip set, and SDL_RenderFillRects
    // would obey it.
    SDL_RenderSetClipRect(target_, nullptr);
    // The clear colour replaces the pixels, alpha included. flush sets the blend mode again before
    // it draws untextured triangles.
    SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(target_, color.r, color.g, color.b, color.a);
    if (drawnBeforeClear_.empty()) {
        SDL_RenderClear(target_);
    } else if (!rest.empty()) {
        SDL_RenderFillRects(target_, rest.data(), static_cast<int>(rest.size()));
    }
}

void SdlRenderer::endFrame() {
    flush();
    // Still pending only if the last batch was a run of opaque copies that put the clear off; with
    // no further batch to complete the backdrop, the rest is filled now.
    clearUnlessCovered();
    inFrame_ = false;
    if (tracking_) {
        damage_.endFrame(target_);
        stats_.damagedPixels = damage_.damagedPixels();
    } else {
        // Without tracking the whole output counts as redrawn.
        stats_.damagedPixels = stats_.outputPixels;
    }
    SDL_RenderSetClipRect(target_, nullptr);
    stats_.drawCalls = geometryCalls_;
    lastStats_ = stats_;
    if (frames_ % kLabelSweepEvery == 0) {
        stretches_.sweep(frames_);
        for (auto it = labels_.begin(); it != labels_.end();) {
            // A label last drawn in frame 100 outlives the sweep at 180 and goes at 240, the first
            // sweep past 220. Its atlas room is given back before the entry is erased.
            if (it->second.lastUsed + kLabelKeepFrames < frames_) {
                dropLabelPicture(it->second);
                it = labels_.erase(it);
            } else {
                ++it;
            }
        }
    }
}

// Finds this renderer's entry for the texture, uploading it at the first draw. Null means the
// handle is another backend's. A failed creation still gives an entry, one with a null texture, so
// callers test both.
const TextureBinding::Entry* SdlRenderer::textureOf(const Texture& texture) {
    auto* binding = dynamic_cast<TextureBinding*>(texture.backendHandle());
    if (!binding) {
        // The cast gives null both for no handle and for a foreign one; only the first may be
        // filled in.
        if (texture.backendHandle()) return nullptr;  // another backend's: not ours to replace
        auto fresh = std::make_unique<TextureBinding>();
        binding = fresh.get();
        // The handle slot is the backend's even on a texture handed in as const.
        const_cast<Texture&>(texture).setBackendHandle(std::move(fresh));
    }
    if (const TextureBinding::Entry* known = binding->find(this)) return known;

    // The upload may write into an atlas page that draws recorded in this frame already use.
    noteTextureChange();
    TextureBinding::Entry entry;
    entry.renderer = this;
    const int w = texture.width(), h = texture.height();
    // Widened before multiplying, so a large picture does not overflow int. Four bytes a pixel.
    const std::size_t bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    // Left null for a texture of its own, which makes SDL_UpdateTexture write all of it; otherwise
    // it is the slot's place on the page.
    SDL_Rect* area = nullptr;
    // If the atlas has no place for it, the picture falls through to a texture of its own.
    if (w > 0 && h > 0 && sharesAtlasPage(texture) && atlas_.place(w, h, entry.slot)) {
        entry.texture = entry.slot.page;
        area = &entry.slot.rect;
    } else if (w > 0 && h > 0) {
        entry.texture = SDL_CreateTexture(target_, kTextureFormat, SDL_TEXTUREACCESS_STATIC, w, h);
    }
    if (entry.texture) {
        // Any other byte count is treated like no pixels at all, so the upload never reads past
        // the end of a short buffer.
        const bool complete = texture.pixels().size() == bytes;
        if (complete && dropsPixels_ && SDL_BYTEORDER == SDL_LIL_ENDIAN) {
            // The pixels go after the upload: reordered where they lie, with
            // no copy to allocate and fill (most of the first frame's cost).
            std::vector<uint8_t> pixels = const_cast<Texture&>(texture).takePixels();
            rgbaToArgbInPlace(pixels.data(), pixels.size() / 4);
            SDL_UpdateTexture(entry.texture, area, pixels.data(), w * 4);
        } else {
            // A texture without pixels draws as its tint alone.
            std::vector<uint8_t> converted(bytes, 255);
            if (complete) {
                SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, texture.pixels().data(), w * 4, kTextureFormat,
                                  converted.data(), w * 4);
            }
            SDL_UpdateTexture(entry.texture, area, converted.data(), w * 4);
            if (dropsPixels_) const_cast<Texture&>(texture).dropPixels();
        }
    } else if (reported_.insert(&texture).second) {
        std::fprintf(stderr, "quarn: cannot make a %dx%d texture of %s: %s\n", w, h,
                     texture.sourcePath().empty() ? "a picture" : texture.sourcePath().c_str(), SDL_GetError());
    }
    // Done for a failed texture too: its null entry keeps textureOf from trying, and failing,
    // again at every draw.
    bindings_.insert(binding);
    return &binding->add(entry);
}

// Makes sure the open batch can take the next draw, sending the old one first if not. copyPlace is
// set for a stretched copy. vertices is null when the caller does its own accounting of cover and
// blended pixels, as appendByCover does.
void SdlRenderer::openBatch(SDL_Texture* texture, const DrawMode& mode, const Vertex* vertices, std::size_t count,
                            const SDL_Rect* copyPlace, bool sameModeOnly) {
    // A batch may accept a draw of another mode, which is then drawn in the batch's mode. Cells of
    // a split picture ask for the very same mode, or opaque ones could end up blended after all.
    if (batchOpen_ && (texture != batchTexture_ || !batchMode_.accepts(mode) || (sameModeOnly && batchMode_ != mode))) {
        flush();
    }
    if (!batchOpen_) {
        batchMode_ = mode;
        batchOnlyCopies_ = true;
        batchCopies_.clear();
    }
    batchTexture_ = texture;
    batchOpen_ = true;
    if (copyPlace) {
        batchCopies_.push_back(*copyPlace);
    } else {
        // One ordinary draw is enough to stop flush from sending this batch ahead of the clear.
        batchOnlyCopies_ = false;
    }
    if (!vertices) return;
    // After the flush above, which may just have settled the clear. Both counts go by the batch's
    // mode, since that is how SDL will draw these vertices.
    if (clearPending_) cover_.add(vertices, count, batchMode_, mapping_);
    if (batchMode_.blended) stats_.blendedPixels += coveredPixels(vertices, count, mapping_);
}

void SdlRenderer::append(SDL_Texture* texture, const SDL_Rect* area, const Texture* picture, const DrawMode& mode,
                         const Vertex* vertices, std::size_t count) {
    // Nothing of the draw is on the output, so the open batch is neither broken nor grown.
    if (outsideOutput(vertices, count, mapping_)) return;
    uvMap_ = UvMap();
    if (area) {
        // Maps the picture's 0..1 onto its slot. On a page 1024 wide, say, a slot at x 256 of
        // width 128 gives u0 0.25 and du 0.125, so u 0.5 becomes 0.3125.
        const float pw = static_cast<float>(AtlasPages::kPageWidth), ph = static_cast<float>(AtlasPages::kPageHeight);
        uvMap_ = UvMap{static_cast<float>(area->x) / pw, static_cast<float>(area->y) / ph,
                       static_cast<float>(area->w) / pw, static_cast<float>(area->h) / ph};
    }
    // Stretched copies need an unclipped draw: one region as large as the output. Regions are only
    // ever cut out of the output, so the size alone proves it.
    const bool mayStretch = shortcuts_ && texture && !mode.nearest && regions_.back().size() == 1 &&
                            regions_.back()[0].w == outputWidth_ && regions_.back()[0].h == outputHeight_;
    batch_.reserve(batch_.size() + count);
    std::size_t i = 0;
    while (i < count) {
        const Vertex* v = vertices + i;
        // Two triangles a b c, a c d (how sprites, tiles and layers come)
        // become four vertices and six indices, cut along the diagonal that
        // runs from the top-left to the bottom-right corner on screen: SDL's
        // software renderer turns such a quad back into one rectangle copy,
        // about seven times faster than filling two triangles.
        const bool quad = i + 6 <= count && samePlace(v[0], v[3]) && samePlace(v[2], v[4]);
        // Tested again per quad: a layer sent as one draw is often only partly on the output.
        if (quad && outsideOutput(v, 6, mapping_)) {
            i += 6;
            continue;
        }
        if (quad) {
            const SDL_Vertex a = toSdlVertex(v[0]), b = toSdlVertex(v[1]), c = toSdlVertex(v[2]), d = toSdlVertex(v[5]);
            // Screen y grows downwards, so a positive product means c lies below right or above
            // left of a. From a 0,0 to c 10,10 it is 100 and the order stays. A label starts at
            // its bottom left, 0,10 to 10,0: the product is -100, and starting from b moves the
            // cut to the other diagonal.
            const bool cutAlongAc = (c.position.x - a.position.x) * (c.position.y - a.position.y) > 0.f;
            const SDL_Vertex corners[4] = {cutAlongAc ? a : b, cutAlongAc ? b : c, cutAlongAc ? c : d,
                                           cutAlongAc ? d : a};
            SDL_Texture* copy = mayStretch ? stretchedCopy(texture, mode, corners) : nullptr;
            // Only for a quad drawn without a stretched copy, and only where the picture is known;
            // labels and solid triangles pass none. On true the cells are already in the batch.
            if (!copy && picture && shortcuts_ && mode.blended && appendByCover(texture, area, *picture, mode, v, corners)) {
                i += 6;
                continue;
            }
            openBatch(copy ? copy : texture, mode, v, 6, copy ? &copyPlace_ : nullptr, false);
            // Read after openBatch, since a flush there empties batch_ and the indices must count
            // from the new start.
            const int base = static_cast<int>(batch_.size());
            batch_.insert(batch_.end(), std::begin(corners), std::end(corners));
            if (copy) placeOnCopy(batch_.data() + base);
            for (int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + k);
            i += 6;
        } else {
            // Stepping by three lets a quad begin at any later triangle. The callers have cut
            // count to a multiple of three, so v[2] is within the array.
            openBatch(texture, mode, v, 3, nullptr, false);
            const int base = static_cast<int>(batch_.size());
            for (int k = 0; k < 3; ++k) batch_.push_back(toSdlVertex(v[k]));
            for (int k : {0, 1, 2}) indices_.push_back(base + k);
            i += 3;
        }
    }
}

// The rectangle copy SDL_RenderGeometry makes of an upright quad in its
// software renderer: the source from the corners' texture coordinates,
// truncated, cut to the texture; the destination truncated.
bool SdlRenderer::copyRects(SDL_Texture* texture, const SDL_Vertex (&quad)[4], SDL_Rect& source, SDL_Rect& place) {
    float x0 = quad[0].position.x, x1 = x0, y0 = quad[0].position.y, y1 = y0;
    for (const SDL_Vertex& v : quad) {
        x0 = std::min(x0, v.position.x);
        x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y);
        y1 = std::max(y1, v.position.y);
    }
    // Written as a negation so that NaN coordinates fail as well.
    if (!(x0 < x1 && y0 < y1)) return false;
    // Corners by place: 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left.
    const SDL_Vertex* at[4] = {nullptr, nullptr, nullptr, nullptr};
    for (const SDL_Vertex& v : quad) {
        const bool left = v.position.x == x0, right = v.position.x == x1;
        const bool top = v.position.y == y0, bottom = v.position.y == y1;
        // Exact comparison is right here, since the bounds were taken from these very corners.
        if ((!left && !right) || (!top && !bottom)) return false;
        at[top ? (left ? 0 : 1) : (left ? 3 : 2)] = &v;
    }
    for (const SDL_Vertex* corner : at) {
        // Four vertices can sit on corners and still leave one empty, when two of them share a
        // place.
        if (!corner) return false;
    }
    const SDL_Vertex& tl = *at[0];
    const SDL_Vertex& tr = *at[1];
    const SDL_Vertex& br = *at[2];
    const SDL_Vertex& bl = *at[3];
    const auto sameColor = [](const SDL_Color& p, const SDL_Color& q) {
        return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a;
    };
    // The texture coordinates must form an upright rectangle too; a turned or sheared mapping is
    // no plain copy.
    const bool mapped = tl.tex_coord.x == bl.tex_coord.x && tr.tex_coord.x == br.tex_coord.x &&
                        tl.tex_coord.y == tr.tex_coord.y && bl.tex_coord.y == br.tex_coord.y;
    if (!mapped || !sameColor(tl.color, tr.color) || !sameColor(tl.color, br.color) || !sameColor(tl.color, bl.color)) {
        return false;
    }
    int texw = 0, texh = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &texw, &texh) != 0) return false;
    source.x = static_cast<int>(tl.tex_coord.x * static_cast<float>(texw));
    source.y = static_cast<int>(tl.tex_coord.y * static_cast<float>(texh));
    // The part lost in truncating the start goes into the size. In a texture 256 wide, u from 0.1
    // to 0.5 starts at 25 (from 25.6) and is 128 - 25 = 103 wide.
    source.w = static_cast<int>(br.tex_coord.x * static_cast<float>(texw) - static_cast<float>(source.x));
    source.h = static_cast<int>(br.tex_coord.y * static_cast<float>(texh) - static_cast<float>(source.y));
    if (source.w <= 0 || source.h <= 0) return false;  // mirrored: SDL flips it in another path
    const SDL_Rect whole{0, 0, texw, texh};
    if (!SDL_IntersectRect(&source, &whole, &source)) return false;
    // The size is the truncated difference, not the difference of truncated edges: 10.6 to 50.2
    // gives x 10 and width 39.
    place = SDL_Rect{static_cast<int>(tl.position.x), static_cast<int>(tl.position.y),
                     static_cast<int>(br.position.x - tl.position.x), static_cast<int>(br.position.y - tl.position.y)};
    return place.w > 0 && place.h > 0;
}

// The copy is stretched once in place of the stretch at every draw. Only
// linear stretches (SDL samples nearest ones one way or another depending on
// where the picture lies) and only unclipped: SDL narrows the source of a
// clipped stretch, which a copy cannot follow.
// An unblended, untinted copy is kept in the output's own format: drawing
// it is then a plain memory copy, and the output keeps the same values.
SDL_Texture* SdlRenderer::stretchedCopy(SDL_Texture* texture, const DrawMode& mode, const SDL_Vertex (&quad)[4]) {
    SDL_Rect source, place;
    // Null tells append to draw the texture itself. At equal sizes there is no stretch to save.
    if (!copyRects(texture, quad, source, place) || (place.w == source.w && place.h == source.h)) return nullptr;
    // Kept for openBatch and placeOnCopy, which append calls for this same quad before the next
    // one can overwrite it.
    copyPlace_ = place;
    const SDL_Color& c = quad[0].color;
    // A tint is not worked into the copy; it stays in the vertex colours and is applied at each
    // draw.
    const bool plain = !mode.blended && c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255;
    return stretches_.stretched(texture, source, place.w, place.h, plain ? outputFormat_ : 0, frames_);
}

// The quad's corners on the copy's whole pixels, the copy's corners in turn.
void SdlRenderer::placeOnCopy(SDL_Vertex* corners) const {
    // Snaps the quad to the rectangle SDL would have filled, so the copy is drawn at its own size
    // and not stretched a second time.
    const float x0 = static_cast<float>(copyPlace_.x), y0 = static_cast<float>(copyPlace_.y);
    const float x1 = static_cast<float>(copyPlace_.x + copyPlace_.w), y1 = static_cast<float>(copyPlace_.y + copyPlace_.h);
    float midX = 0.f, midY = 0.f;
    for (int k = 0; k < 4; ++k) {
        midX += corners[k].position.x * 0.25f;
        midY += corners[k].position.y * 0.25f;
    }
    for (int k = 0; k < 4; ++k) {
        SDL_Vertex& v = corners[k];
        // Comparing with the middle tells each corner's side whatever order they come in. The
        // order itself is kept, and with it the diagonal.
        const bool right = v.position.x > midX, bottom = v.position.y > midY;
        v.position = SDL_FPoint{right ? x1 : x0, bottom ? y1 : y0};
        v.tex_coord = SDL_FPoint{right ? 1.f : 0.f, bottom ? 1.f : 0.f};
    }
}

// The cells of `source` (texture pixels), on the picture's own grid so that
// the picture's answers for them are remembered; cells of one kind side by
// side go as one.
SdlRenderer::CellRuns SdlRenderer::cellsByCover(const SDL_Rect* area, const Texture& picture, const SDL_Rect& source) {
    // Source is measured on the texture, which may be an atlas page, while the picture is asked in
    // its own texels; ox and oy lead from one to the other.
    const int ox = area ? area->x : 0, oy = area ? area->y : 0;
    enum class Kind { Clear, Opaque, Mixed };
    CellRuns runs;
    bool anyClear = false;
    const auto close = [&](Kind kind, int x0, int x1, int y0, int y1) {
        if (kind == Kind::Clear) return;
        (kind == Kind::Opaque ? runs.opaque : runs.blended).push_back(SDL_Rect{x0, y0, x1 - x0, y1 - y0});
    };
    const int right = source.x + source.w, bottom = source.y + source.h;
    for (int y = source.y; y < bottom;) {
        // The next grid line, or the end of the source. With oy 10 and y 50, 40 / 32 is 1, so the
        // cell ends at 2 * 32 + 10 = 74. The first and last cells may therefore be smaller than
        // the rest.
        const int y1 = std::min(bottom, ((y - oy) / kCoverCell + 1) * kCoverCell + oy);
        int runStart = source.x;
        Kind runKind = Kind::Clear;
        for (int x = source.x; x < right;) {
            const int x1 = std::min(right, ((x - ox) / kCoverCell + 1) * kCoverCell + ox);
            const Rect texels(static_cast<float>(x - ox), static_cast<float>(y - oy), static_cast<float>(x1 - x),
                              static_cast<float>(y1 - y));
            const Kind kind = picture.isClearRegion(texels)    ? Kind::Clear
                              : picture.isOpaqueRegion(texels) ? Kind::Opaque
                                                               : Kind::Mixed;
            // The first cell of a row has no run before it to close.
            if (x > source.x && kind != runKind) {
                close(runKind, runStart, x, y, y1);
                runStart = x;
            }
            runKind = kind;
            anyClear = anyClear || kind == Kind::Clear;
            x = x1;
        }
        // Runs end with their row, so every one is a single rectangle.
        close(runKind, runStart, right, y, y1);
        y = y1;
    }
    // Cells that are all mixed would be blended just as the whole picture is, at the price of more
    // quads. Clear ones are not in the lists, hence the flag.
    runs.worthIt = anyClear || !runs.opaque.empty();
    return runs;
}

// SDL's software renderer tests the alpha of every texel of a blended copy.
// A large picture that is partly clear and partly opaque (the near hills)
// goes out in cells instead: clear cells not at all, opaque ones unblended,
// only the rest blended. Each cell copies the same texels to the same pixels
// as the whole copy would, so the picture does not change.
bool SdlRenderer::appendByCover(SDL_Texture* texture, const SDL_Rect* area, const Texture& picture,
                                const DrawMode& mode, const Vertex* world, const SDL_Vertex (&quad)[4]) {
    SDL_Rect source, place;
    // Only unscaled copies: the cells then match pixel for pixel. In a stretched one each cell's
    // edges would be rounded on their own.
    if (!copyRects(texture, quad, source, place) || source.w != place.w || source.h != place.h) return false;
    // 128x128 texels is the smallest square that gets split; 128x127 goes out whole.
    if (source.w * source.h < kCoverSplitArea) return false;
    const SDL_Color& c = quad[0].color;
    // A tint with alpha would make the opaque cells see-through, so unblended copies of them would
    // be wrong. Tinted pictures of any kind go out whole.
    if (c.r != 255 || c.g != 255 || c.b != 255 || c.a != 255) return false;
    const CoverKey key{texture, source.x, source.y, source.w, source.h};
    auto known = covers_.find(key);
    // Worked out once per texture and source, and kept until forgetCovers, also when the answer is
    // that splitting is not worth it.
    if (known == covers_.end()) known = covers_.emplace(key, cellsByCover(area, picture, source)).first;
    const CellRuns& runs = known->second;
    if (!runs.worthIt) return false;  // blended all over: one copy
    int texw = 0, texh = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &texw, &texh);
    const DrawMode opaque{false, mode.nearest};
    // All blended cells, then all opaque ones, so the picture needs at most one change of mode
    // inside it. The cells do not overlap, so their order does not show.
    for (int opaqueRuns = 0; opaqueRuns < 2; ++opaqueRuns) {
        for (const SDL_Rect& run : opaqueRuns ? runs.opaque : runs.blended) {
            // From texture to output: with the source at 64, a run at 96 and the place at 10, the
            // cell is drawn at 42.
            const float x0 = static_cast<float>(place.x + run.x - source.x);
            const float y0 = static_cast<float>(place.y + run.y - source.y);
            const float x1 = x0 + static_cast<float>(run.w), y1 = y0 + static_cast<float>(run.h);
            if (x1 <= 0.f || y1 <= 0.f || x0 >= static_cast<float>(outputWidth_) || y0 >= static_cast<float>(outputHeight_)) {
                continue;
            }
            openBatch(texture, opaqueRuns ? opaque : mode, nullptr, 0, nullptr, true);
            if (!opaqueRuns) {
                // openBatch got no vertices and counts nothing, so the part of the cell on the
                // output is added here.
                const float w = std::min(x1, static_cast<float>(outputWidth_)) - std::max(x0, 0.f);
                const float h = std::min(y1, static_cast<float>(outputHeight_)) - std::max(y0, 0.f);
                stats_.blendedPixels += static_cast<double>(w) * static_cast<double>(h);
            }
            // Half a texel in: SDL truncates coordinates times size to whole texels.
            const float u0 = (static_cast<float>(run.x) + 0.5f) / static_cast<float>(texw);
            // A run from row 32 to 64 in a texture 256 high starts at 32.5, cut to 32, and is 64.5
            // - 32 = 32.5 high, cut to 32: exactly its own rows.
            const float v0 = (static_cast<float>(run.y) + 0.5f) / static_cast<float>(texh);
            const float u1 = (static_cast<float>(run.x + run.w) + 0.5f) / static_cast<float>(texw);
            const float v1 = (static_cast<float>(run.y + run.h) + 0.5f) / static_cast<float>(texh);
            const int base = static_cast<int>(batch_.size());
            batch_.insert(batch_.end(), {SDL_Vertex{{x0, y0}, c, {u0, v0}}, SDL_Vertex{{x1, y0}, c, {u1, v0}},
                                         SDL_Vertex{{x1, y1}, c, {u1, v1}}, SDL_Vertex{{x0, y1}, c, {u0, v1}}});
            for (int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + k);
        }
    }
    // After the first cell's batch began: a run before it may still hide the clear.
    if (clearPending_) cover_.add(world, 6, mode, mapping_);
    // True even if every cell was clear or off the output: there is nothing left for append to
    // draw.
    return true;
}

// Uses the uvMap_ that append set for the current draw, so it is only right from within append.
SDL_Vertex SdlRenderer::toSdlVertex(const Vertex& v) const {
    const SDL_FPoint uv{uvMap_.u0 + v.uv.x * uvMap_.du, uvMap_.v0 + v.uv.y * uvMap_.dv};
    return SDL_Vertex{toPixels(v.position), toSdl(v.color), uv};
}

// Runs when the batch cannot take a draw, before each change of clip and at the end of the frame,
// so a batch is drawn under one region.
void SdlRenderer::flush() {
    // A run of opaque stretched copies may be the first piece of a backdrop
    // that the next run completes (two copies of the far sky can differ in
    // width by a pixel): the clear waits, and whatever it clears later lies
    // outside them.
    const bool clearWaits = clearPending_ && batchOpen_ && batchOnlyCopies_ && !batchMode_.blended &&
                            !batch_.empty() && !cover_.covers(mapping_);
    if (clearWaits) {
        // The clear will leave these places out, as it is going to be drawn after them.
        drawnBeforeClear_.insert(drawnBeforeClear_.end(), batchCopies_.begin(), batchCopies_.end());
    } else {
        clearUnlessCovered();
    }
    // After the clear, so that a flush with nothing batched, such as a clip pushed before the
    // first draw, still settles it. batchOpen_ is reset only now because clearUnlessCovered looks
    // at it.
    if (!batchOpen_) return;
    batchOpen_ = false;
    if (batch_.empty()) return;
    const int n = static_cast<int>(batch_.size());
    const int ni = static_cast<int>(indices_.size());
    stats_.vertices += static_cast<uint64_t>(n);
    const SDL_BlendMode blend = batchMode_.blended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
    if (tracking_) {
        const SDL_ScaleMode scale = batchMode_.nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
        // The vertices are recorded once and referred to for each region rectangle. The batch is
        // emptied here since the tracker does the drawing.
        const uint32_t recorded = damage_.addBatch(batch_.data(), n, indices_.data(), ni, batchTexture_);
        for (const SDL_Rect& r : regions_.back()) {
            damage_.addGeometry(target_, recorded, batchTexture_, blend, scale, r);
            ++geometryCalls_;
        }
        batch_.clear();
        indices_.clear();
        return;
    }
    if (batchTexture_) {
        SDL_SetTextureBlendMode(batchTexture_, blend);
        SDL_SetTextureScaleMode(batchTexture_, batchMode_.nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    } else {
        // Without a texture SDL_RenderGeometry takes the blend mode from the renderer.
        SDL_SetRenderDrawBlendMode(target_, blend);
    }
    // One call per rectangle, as SDL has a single clip rectangle. An empty region draws nothing,
    // and the batch is still thrown away.
    for (const SDL_Rect& r : regions_.back()) {
        SDL_RenderSetClipRect(target_, &r);
        SDL_RenderGeometry(target_, batchTexture_, batch_.data(), n, indices_.data(), ni);
        ++geometryCalls_;
    }
    batch_.clear();
    indices_.clear();
}

void SdlRenderer::drawTexturedTriangles(const Node*, const Texture& texture, const Vertex* vertices,
                                        std::size_t count) {
    if (count < 3) return;
    const TextureBinding::Entry* entry = textureOf(texture);
    // Either the handle is another backend's or the texture could not be made; the draw is left
    // out.
    if (!entry || !entry->texture) return;
    // Vertices that do not make up a whole triangle are dropped: 8 become 6.
    count -= count % 3;
    append(entry->texture, entry->slot.page ? &entry->slot.rect : nullptr, &texture, drawModeOf(&texture, vertices, count, mapping_),
           vertices, count);
}

void SdlRenderer::drawSolidTriangles(const Node*, const Vertex* vertices, std::size_t count) {
    if (count < 3) return;
    count -= count % 3;
    append(nullptr, nullptr, nullptr, drawModeOf(nullptr, vertices, count, mapping_), vertices, count);
}

SDL_Rect SdlRenderer::toPixelRect(const Rect& world) const {
    // The mapping may turn an axis over, so which corner is the smaller in pixels is only known
    // after mapping; hence the min and max below.
    const SDL_FPoint a = toPixels(Vec2(world.minX(), world.minY()));
    const SDL_FPoint b = toPixels(Vec2(world.maxX(), world.maxY()));
    // Edges are rounded, not the size, so neighbours meet without gap or overlap: 10.4 to 20.6
    // gives 10 to 21, and a rectangle starting at 20.6 starts at 21.
    const int x0 = static_cast<int>(std::lround(std::min(a.x, b.x)));
    const int x1 = static_cast<int>(std::lround(std::max(a.x, b.x)));
    const int y0 = static_cast<int>(std::lround(std::min(a.y, b.y)));
    const int y1 = static_cast<int>(std::lround(std::max(a.y, b.y)));
    return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

void SdlRenderer::setRegion(std::vector<SDL_Rect> region) {
    // What is batched belongs to the old region, and flush reads regions_.back(), so it must go
    // out before the push.
    flush();
    regions_.push_back(std::move(region));
}

void SdlRenderer::pushClipRect(const Rect& rect) {
    const SDL_Rect clip = toPixelRect(rect);
    std::vector<SDL_Rect> region;
    for (const SDL_Rect& r : regions_.back()) {
        const SDL_Rect cut = intersect(r, clip);
        if (!isEmpty(cut)) region.push_back(cut);
    }
    // Pushed even when nothing is left of it: draws then vanish, and the matching popClip still
    // finds its entry.
    setRegion(std::move(region));
}

void SdlRenderer::pushInvertedClipRect(const Rect& hole) {
    const SDL_Rect h = toPixelRect(hole);
    std::vector<SDL_Rect> region;
    // Each rectangle of the region can fall into four, and every piece costs flush one more call
    // per batch.
    for (const SDL_Rect& r : regions_.back()) subtract(r, h, region);
    setRegion(std::move(region));
}

void SdlRenderer::popClip() {
    assert(regions_.size() > 1 && "popClip without a clip");
    if (regions_.size() <= 1) return;
    // The batch was drawn under the clip being removed, so it goes out first.
    flush();
    regions_.pop_back();
}

// ---- labels ----

void SdlRenderer::dropLabelPicture(LabelPicture& picture) {
    // Stretched copies are forgotten while the slots still name their room; once released, the
    // room can be given to another picture.
    if (picture.fill.page) stretches_.forget(picture.fill.page, &picture.fill.room);
    if (picture.outline.page) stretches_.forget(picture.outline.page, &picture.outline.room);
    atlas_.release(picture.fill);
    atlas_.release(picture.outline);
    // Empty slots keep drawText from drawing an old picture if the new one cannot be made.
    picture.fill = picture.outline = AtlasSlot();
}

// Copies the coverage into an atlas slot; the surface stays the caller's to free. False for a null
// surface or when the atlas has no place.
bool SdlRenderer::placeCoverage(SDL_Surface* coverage, AtlasSlot& slot) {
    noteTextureChange();
    if (!coverage || !atlas_.place(coverage->w, coverage->h, slot)) return false;
    SDL_UpdateTexture(slot.page, &slot.rect, coverage->pixels, coverage->pitch);
    return true;
}

bool SdlRenderer::makeLabelPicture(const TextLabel& label, float scale, LabelPicture& picture) {
    const int px = FontLibrary::pixelSizeFor(label.fontSize(), scale);
    TTF_Font* font = fonts_->font(label.fontFile(), px);
    if (!font) return false;
    const Size size = label.contentSize();
    // Rounded up, so no part of a pixel is lost, and at least 1, so an empty size still makes a
    // valid surface.
    const int w = std::max(1, static_cast<int>(std::ceil(size.width * scale)));
    const int h = std::max(1, static_cast<int>(std::ceil(size.height * scale)));
    const int outline = label.outlineWidth() > 0
                            ? std::max(1, static_cast<int>(std::lround(static_cast<float>(label.outlineWidth()) * scale)))
                            : 0;
    SDL_Surface* fill = blankCoverage(w, h);
    SDL_Surface* ring = outline > 0 ? blankCoverage(w, h) : nullptr;
    if (!fill || (outline > 0 && !ring)) {
        // SDL_FreeSurface accepts null, so whichever of the two was made is freed.
        SDL_FreeSurface(fill);
        SDL_FreeSurface(ring);
        return false;
    }
    const int ascent = TTF_FontAscent(font);
    for (const TextLine& line : label.lines()) {
        if (line.text.empty()) continue;
        const int x = static_cast<int>(std::lround(line.baseline.x * scale));
        // Baselines are measured upwards from the label's bottom, surface rows downwards from its
        // top. With height 40, baseline 12, scale 2 and ascent 44: 28 * 2 - 44 puts the line's top
        // at row 12.
        const int top = static_cast<int>(std::lround((size.height - line.baseline.y) * scale)) - ascent;
        if (SDL_Surface* glyphs = renderLine(font, line.text)) {
            mergeCoverage(fill, glyphs, x, top);
            SDL_FreeSurface(glyphs);
        }
        if (ring) {
            TTF_SetFontOutline(font, outline);
            SDL_Surface* stroked = renderLine(font, line.text);
            // The outline is a setting of the font itself, so it is put back at once, or the fill
            // of the next line would come out stroked.
            TTF_SetFontOutline(font, 0);
            if (stroked) {
                // The stroked glyphs are larger by the outline on every side; moving them back by
                // it centres the ring on the fill.
                mergeCoverage(ring, stroked, x - outline, top - outline);
                SDL_FreeSurface(stroked);
            }
        }
    }
    const bool placed = placeCoverage(fill, picture.fill);
    // An outline that finds no room does not count as failure: the label is then drawn without it.
    if (ring) placeCoverage(ring, picture.outline);
    SDL_FreeSurface(fill);
    SDL_FreeSurface(ring);
    picture.width = w;
    picture.height = h;
    // The part of the rounded-up surface that the label really takes: 100.5 pixels in a surface of
    // 101 gives about 0.995. The quad maps only that part, so the text is not squeezed.
    picture.usedWidth = size.width * scale / static_cast<float>(w);
    picture.usedHeight = size.height * scale / static_cast<float>(h);
    ++labelRenders_;
    return placed;
}

void SdlRenderer::drawLabelQuad(const AtlasSlot& slot, const LabelPicture& picture, const TextLabel& label,
                                const Transform& nodeToWorld, const Color4& color) {
    const Size size = label.contentSize();
    const float u = picture.usedWidth, v = picture.usedHeight;
    const Vertex bl{nodeToWorld.apply(Vec2(0.f, 0.f)), Vec2(0.f, v), color};
    const Vertex br{nodeToWorld.apply(Vec2(size.width, 0.f)), Vec2(u, v), color};
    const Vertex tr{nodeToWorld.apply(Vec2(size.width, size.height)), Vec2(u, 0.f), color};
    const Vertex tl{nodeToWorld.apply(Vec2(0.f, size.height)), Vec2(0.f, 0.f), color};
    // In the a b c, a c d order that append looks for, so a label goes out as one quad. v runs
    // against y, since the picture's first row is its top.
    const Vertex quad[6] = {bl, br, tr, bl, tr, tl};
    append(slot.page, &slot.rect, nullptr, DrawMode(), quad, 6);
}

void SdlRenderer::drawText(const Node* source, const TextLabel& label, const Transform& nodeToWorld,
                           const Color4& textColor, const Color4& outlineColor) {
    if (!fonts_ || label.lines().empty()) return;
    // The mapping's scale can be negative; the size of the glyphs needs only its amount. The
    // node's own scale is not counted, so a scaled node stretches the picture.
    const float scale = std::fabs(mapping_.scaleX);
    // Everything the picture depends on; colours are not in it (they tint).
    char head[96];
    std::snprintf(head, sizeof head, "%g|%d|%g|%g|%g|", static_cast<double>(label.fontSize()), label.outlineWidth(),
                  static_cast<double>(scale), static_cast<double>(label.contentSize().width),
                  static_cast<double>(label.contentSize().height));
    std::string key = label.fontFile();
    key += '|';
    key += head;
    for (const TextLine& line : label.lines()) {
        // Each line's place is part of the key, so the same words laid out differently are
        // rendered again.
        char at[48];
        std::snprintf(at, sizeof at, "%g,%g:", static_cast<double>(line.baseline.x),
                      static_cast<double>(line.baseline.y));
        key += at;
        key += line.text;
        key += '\n';
    }

    // Kept per node, so one label drawn for two nodes has two pictures; without a node the label's
    // own address serves.
    LabelPicture& picture = labels_[source ? source : &label];
    if (picture.key != key) {
        dropLabelPicture(picture);
        // Set before the picture is made and kept if that fails, so a missing font is not tried
        // again every frame but only when the key changes.
        picture.key = key;
        makeLabelPicture(label, scale, picture);
    }
    picture.lastUsed = frames_;
    // The outline goes first, so the fill covers its inner part.
    if (picture.outline.page && label.outlineWidth() > 0) {
        drawLabelQuad(picture.outline, picture, label, nodeToWorld, outlineColor);
    }
    if (picture.fill.page) drawLabelQuad(picture.fill, picture, label, nodeToWorld, textColor);
}

}  // namespace engine::sdl
