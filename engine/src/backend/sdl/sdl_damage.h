#pragma once

// Redrawing only what changed, for SDL's software renderer, whose output (a
// window surface or an offscreen one) keeps the last frame's pixels.
//
// The renderer hands its SDL calls here instead of issuing them. At the end
// of the frame they are compared with the last frame's piece by piece (a
// lone triangle, or the two triangles of a quad, which SDL may turn into one
// rectangle copy), each with its call's texture, modes and clip, lined up
// in drawing order. Where anything differs is damaged; the damage becomes a
// few disjoint rectangles (overlapping ones would blend twice), and only the
// calls that touch them go out, each clipped to its own clip and the
// rectangle. Clipping keeps every pixel the same with one exception: SDL
// narrows the source of a clipped stretched or mirrored copy, so a rectangle
// that touches such a copy grows to hold the whole of it.

#include <cstddef>
#include <cstdint>
#include <vector>

#include <SDL.h>

namespace engine::sdl {

class DamageTracker {
public:
    /// Starts recording a frame of an output of w x h pixels.
    void beginFrame(int w, int h);
    /// The next frame is redrawn whole (the output lost its pixels, or a
    /// texture changed).
    void invalidate() { valid_ = false; }
    /// Issues what was recorded of this frame now and every later call of it
    /// at once, redrawing the frame whole: a texture is about to change, and
    /// calls recorded before must draw what it held.
    void goDirect(SDL_Renderer* target);

    /// A run of triangles (indices into vertices, relative to them) drawn by
    /// the following geometry calls; returns its number.
    uint32_t addBatch(const SDL_Vertex* vertices, int count, const int* indices, int indexCount, SDL_Texture* texture);
    /// One SDL_RenderGeometry of a batch. texture null: solid triangles
    /// (blend then is the draw blend mode).
    void addGeometry(SDL_Renderer* target, uint32_t batch, SDL_Texture* texture, SDL_BlendMode blend,
                     SDL_ScaleMode scale, const SDL_Rect& clip);
    /// An unblended fill of rects with colour (the clear).
    void addFill(SDL_Renderer* target, const SDL_Color& color, const SDL_Rect* rects, int count);

    /// Compares with the last frame and issues what the damage needs. The
    /// frame is drawn whole when the last one is unknown or unlike it.
    void endFrame(SDL_Renderer* target);

    /// The rectangles the last frame redrew (the whole output when it was
    /// drawn whole; none when nothing changed).
    const std::vector<SDL_Rect>& damage() const { return damage_; }
    /// Pixels the last frame redrew.
    double damagedPixels() const;

private:
    struct Piece {
        uint32_t firstIndex = 0, indexCount = 0;
        SDL_Rect bounds{};             // pixels it may touch (unclipped)
        bool clipSensitive = false;    // a stretched or mirrored copy
    };
    struct Batch {
        uint32_t firstVertex = 0, vertexCount = 0;
        uint32_t firstPiece = 0, pieceCount = 0;
    };
    struct Call {
        bool fill = false;
        SDL_Texture* texture = nullptr;
        SDL_BlendMode blend = SDL_BLENDMODE_NONE;
        SDL_ScaleMode scale = SDL_ScaleModeLinear;
        SDL_Rect clip{};
        SDL_Color color{};                // fill
        uint32_t firstRect = 0, rectCount = 0;  // fill
        uint32_t batch = 0;               // geometry
        SDL_Rect bounds{};                // pixels it may touch, within its clip
    };
    static constexpr uint32_t kNoPiece = UINT32_MAX;
    /// One piece of a geometry call, or a fill, as compared between frames.
    struct Unit {
        uint32_t call = 0, piece = kNoPiece;  // kNoPiece: the call is a fill
        SDL_Rect bounds{};                    // pixels it may touch
    };
    struct Hash {
        uint64_t value = 14695981039346656037ull;
        void add(uint32_t word);
        void add(const void* data, std::size_t size);
    };
    struct Frame {
        int width = 0, height = 0;
        std::vector<Unit> units;  // made at the end of the frame
        std::vector<Call> calls;
        std::vector<Batch> batches;
        std::vector<Piece> pieces;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        std::vector<SDL_Rect> rects;  // of fills
        void clear();
    };

    static void listUnits(Frame& frame);
    static uint64_t unitHash(const Frame& frame, const Unit& unit);
    static bool sameUnit(const Frame& a, const Unit& ua, const Frame& b, const Unit& ub);
    /// Of one kind: the same texture, modes and clip (or both fills).
    static bool sameKind(const Call& a, const Call& b);
    bool compare(std::vector<SDL_Rect>& out);
    bool holdSensitiveCopies(std::vector<SDL_Rect>& damage) const;
    void issue(SDL_Renderer* target, const Call& call, const SDL_Rect* within);
    static void setModes(SDL_Renderer* target, const Call& call);

    Frame previous_, current_;
    bool valid_ = false;   // previous_ is what the output shows
    bool direct_ = false;  // this frame's calls went out as they came
    std::vector<SDL_Rect> damage_;
    std::vector<int> scratch_;
    std::vector<uint16_t> common_;  // compare's table
    std::vector<uint64_t> hashWas_, hashNow_;  // of the units compare lines up
    std::vector<uint64_t> sortedWas_, sortedNow_;
};

/// Disjoint rectangles covering all of rects, at most maxCount of them:
/// overlapping ones and ones whose joint box wastes little are joined.
std::vector<SDL_Rect> mergeDamage(std::vector<SDL_Rect> rects, int maxCount);

}  // namespace engine::sdl
