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
#include <vector>

#include <SDL.h>

#include "backend/sdl/sdl_atlas.h"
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
    void append(SDL_Texture* texture, const SDL_Rect* area, const DrawMode& mode, const Vertex* vertices,
                std::size_t count);
    bool placeCoverage(SDL_Surface* coverage, AtlasSlot& slot);
    void clearUnlessCovered();
    SDL_Vertex toSdlVertex(const Vertex& v) const;
    void flush();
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
