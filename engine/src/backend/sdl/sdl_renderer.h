#pragma once

// The core's Renderer on an SDL_Renderer (accelerated or software).
//
// Triangles go out through SDL_RenderGeometry, so every transform, flip,
// tint and opacity shows; draws are batched, blended, sampled, culled and
// the clear skipped by the rules of draw_cost.h. Small pictures and labels
// live in shared pages (sdl_atlas.h). Clipping keeps the allowed area as a
// list of disjoint pixel rectangles: a clip rectangle intersects them, an
// inverted one cuts the hole out of them, and a batch is drawn once per
// rectangle through SDL's clip rectangle, so both kinds clip exactly. Labels
// become two cached pictures (outline and glyphs, white, tinted when drawn),
// made again only when what they show changes.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <SDL.h>

#include "backend/sdl/sdl_atlas.h"
#include "backend/sdl/sdl_damage.h"
#include "backend/sdl/sdl_stretch_cache.h"
#include "engine/draw_cost.h"
#include "engine/renderer.h"

namespace engine::sdl {

class FontLibrary;
class TextureBinding;
struct TextureBindingEntry;

class SdlRenderer : public Renderer {
public:
    /// Draws with target (not owned; it must outlive this object). fonts may
    /// be null: labels are then not drawn.
    SdlRenderer(SDL_Renderer* target, FontLibrary* fonts);
    /// Destroys the SDL textures it made (before the SDL_Renderer goes).
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void beginFrame(const FrameInfo& info) override;
    void endFrame() override;
    void drawTexturedTriangles(const Node* source, const Texture& texture, const Vertex* vertices,
                               std::size_t count) override;
    void drawSolidTriangles(const Node* source, const Vertex* vertices, std::size_t count) override;
    void drawText(const Node* source, const TextLabel& label, const Transform& nodeToWorld,
                  const Color4& textColor, const Color4& outlineColor) override;
    void pushClipRect(const Rect& rect) override;
    void pushInvertedClipRect(const Rect& hole) override;
    void popClip() override;

    /// SDL_RenderGeometry calls of the last frame (batching checks).
    uint64_t geometryCalls() const { return geometryCalls_; }
    /// What the last finished frame cost (draw_cost.h).
    const DrawStats& lastFrameStats() const { return lastStats_; }
    /// Label textures made so far (cache checks).
    uint64_t labelRenders() const { return labelRenders_; }

    /// Whether a picture's pixels are freed once its SDL texture has them
    /// (the window's renderer: no other renderer will ask for them).
    void setDropsPixelsAfterUpload(bool drops) { dropsPixels_ = drops; }
    /// Whether SDL's software renderer is helped by stretched copies and
    /// pictures split by their cover (on by default; no effect on other
    /// renderers). The picture is the same either way.
    void setSoftwareShortcuts(bool on) { shortcuts_ = on && software_; }
    /// The pixel format of what it draws into, when known (0: unknown).
    void setOutputFormat(Uint32 format) { outputFormat_ = format; }
    /// Whether, on SDL's software renderer, a frame redraws only where it
    /// differs from the last (sdl_damage.h; on by default, no effect on
    /// other renderers). The output must keep what was drawn into it; the
    /// picture is the same either way.
    void setDamageTracking(bool on);
    bool tracksDamage() const { return tracking_; }
    /// The output lost its pixels (a window exposed, resized or restored):
    /// the next frame is drawn whole.
    void invalidateOutput() { damage_.invalidate(); }
    /// The rectangles of the output the last frame changed (all of it when
    /// it was drawn whole), for presenting only those.
    const std::vector<SDL_Rect>& lastDamage() const { return damage_.damage(); }

    /// A world point (points, y up) to output pixels, with the mapping of the
    /// frame being drawn.
    SDL_FPoint toPixels(const Vec2& world) const;

    // TextureBinding bookkeeping.
    void forget(TextureBinding* binding) { bindings_.erase(binding); }
    void release(const TextureBindingEntry& entry);

private:
    struct LabelPicture {
        std::string key;  // what the picture shows; a change makes it again
        AtlasSlot fill, outline;
        int width = 0, height = 0;   // pixels
        float usedWidth = 0.f, usedHeight = 0.f;  // of the texture, fractions
        uint64_t lastUsed = 0;       // frame count
    };

    /// The SDL texture of a picture, made on first use; null when it cannot be made.
    const TextureBindingEntry* textureOf(const Texture& texture);
    /// area: where the picture lies in a shared page (null: the whole texture).
    /// picture: the engine's texture, when it is one (not a label).
    void append(SDL_Texture* texture, const SDL_Rect* area, const Texture* picture, const DrawMode& mode,
                const Vertex* vertices, std::size_t count);
    /// Makes (texture, mode) the open batch, and counts the draw's vertices
    /// towards the frame's cover and blended pixels.
    /// copyPlace: the primitive is a stretched copy going there; vertices
    /// null: counted by the caller; sameModeOnly: no joining a call of
    /// another mode.
    void openBatch(SDL_Texture* texture, const DrawMode& mode, const Vertex* vertices, std::size_t count,
                   const SDL_Rect* copyPlace, bool sameModeOnly);
    bool copyRects(SDL_Texture* texture, const SDL_Vertex (&quad)[4], SDL_Rect& source, SDL_Rect& place);
    /// A large blended picture drawn in cells by their cover; false when it
    /// is not worth it.
    bool appendByCover(SDL_Texture* texture, const SDL_Rect* area, const Texture& picture, const DrawMode& mode,
                       const Vertex* world, const SDL_Vertex (&quad)[4]);
    /// For a quad (its corners in any order) that SDL's software renderer
    /// would stretch: its stretched copy (copyPlace_: where it goes), else null.
    SDL_Texture* stretchedCopy(SDL_Texture* texture, const DrawMode& mode, const SDL_Vertex (&quad)[4]);
    void placeOnCopy(SDL_Vertex* corners) const;
    bool placeCoverage(SDL_Surface* coverage, AtlasSlot& slot);
    void clearUnlessCovered();
    SDL_Vertex toSdlVertex(const Vertex& v) const;
    void flush();
    /// Before a texture's pixels change or it goes: calls recorded before
    /// must not see the change.
    void noteTextureChange();
    void setRegion(std::vector<SDL_Rect> region);
    SDL_Rect toPixelRect(const Rect& world) const;
    bool makeLabelPicture(const TextLabel& label, float scale, LabelPicture& picture);
    void dropLabelPicture(LabelPicture& picture);
    void drawLabelQuad(const AtlasSlot& slot, const LabelPicture& picture, const TextLabel& label,
                       const Transform& nodeToWorld, const Color4& color);

    SDL_Renderer* target_;
    FontLibrary* fonts_;
    bool dropsPixels_ = false;
    std::set<TextureBinding*> bindings_;
    std::set<const Texture*> reported_;

    PixelMapping mapping_;
    int outputWidth_ = 0, outputHeight_ = 0;
    bool clearPending_ = false;
    FirstRunCover cover_;
    Color4f clearColor_;
    DrawStats stats_, lastStats_;

    SDL_Texture* batchTexture_ = nullptr;
    DrawMode batchMode_;
    struct UvMap {
        float u0 = 0.f, v0 = 0.f, du = 1.f, dv = 1.f;
    };
    UvMap uvMap_;  // the open draw's picture in its texture
    AtlasPages atlas_;
    StretchCache stretches_;
    bool software_ = false;   // SDL's software renderer (with target textures)
    bool shortcuts_ = false;  // setSoftwareShortcuts
    bool tracking_ = false;   // setDamageTracking
    bool inFrame_ = false;
    DamageTracker damage_;
    SDL_Rect copyPlace_{};
    Uint32 outputFormat_ = 0;
    bool batchOnlyCopies_ = false;           // the open batch holds stretched copies alone
    std::vector<SDL_Rect> batchCopies_;      // their places
    std::vector<SDL_Rect> drawnBeforeClear_;  // copies out while the clear waits
    // How the large blended pictures drawn so far split into cells. A
    // picture in a shared page is dropped from it with all the page's
    // entries, which is rare (a picture's last sprite gone).
    struct CoverKey {
        const SDL_Texture* texture;
        int x, y, w, h;
        bool operator<(const CoverKey& o) const {
            return std::tie(texture, x, y, w, h) < std::tie(o.texture, o.x, o.y, o.w, o.h);
        }
    };
    struct CellRuns {
        std::vector<SDL_Rect> blended, opaque;  // texture pixels
        bool worthIt = false;                  // some cells are clear or opaque
    };
    static CellRuns cellsByCover(const SDL_Rect* area, const Texture& picture, const SDL_Rect& source);
    void forgetCovers(const SDL_Texture* texture);
    std::map<CoverKey, CellRuns> covers_;
    bool batchOpen_ = false;
    std::vector<SDL_Vertex> batch_;
    std::vector<int> indices_;

    std::vector<std::vector<SDL_Rect>> regions_;  // stack; back() is in force
    uint64_t geometryCalls_ = 0;

    std::map<const Node*, LabelPicture> labels_;
    uint64_t frames_ = 0;
    uint64_t labelRenders_ = 0;
};

}  // namespace engine::sdl
