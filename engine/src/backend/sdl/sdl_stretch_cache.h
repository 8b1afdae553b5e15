#pragma once

// SDL's software renderer stretches a picture drawn larger or smaller than
// its pixels again at every draw, and when the picture reaches past the
// output it first stretches the whole of it into a temporary picture. The
// far sky, stored at half size, cost half a core that way. This cache keeps
// each stretched copy, made once exactly as SDL makes it, so that the draw
// becomes a plain copy of the same pixels.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include <SDL.h>

namespace engine::sdl {

class StretchCache {
public:
    explicit StretchCache(SDL_Renderer* target) : target_(target) {}
    ~StretchCache();
    StretchCache(const StretchCache&) = delete;
    StretchCache& operator=(const StretchCache&) = delete;

    /// `area` of `source` stretched to w x h pixels (linear sampling) in
    /// `format` (0: the source's), made when it is asked for in a second
    /// frame; null before, or when it cannot be made or would not fit the
    /// budget.
    SDL_Texture* stretched(SDL_Texture* source, const SDL_Rect& area, int w, int h, Uint32 format, uint64_t frame);
    /// Drops the copies made from `area` of `source` (null: from any of it),
    /// before those pixels change or the texture goes.
    void forget(const SDL_Texture* source, const SDL_Rect* area);
    /// Drops the copies not drawn for a while.
    void sweep(uint64_t frame);

    /// The pixels all copies together may hold.
    void setBudget(int64_t pixels) { budget_ = pixels; }
    /// Called before a copy is made or dropped.
    void setBeforeChange(std::function<void()> hook) { beforeChange_ = std::move(hook); }

private:
    struct Entry {
        const SDL_Texture* source = nullptr;
        SDL_Rect area{};
        int w = 0, h = 0;
        Uint32 format = 0;
        SDL_Texture* copy = nullptr;
        uint64_t lastUsed = 0;
    };
    SDL_Texture* make(SDL_Texture* source, const SDL_Rect& area, int w, int h, Uint32 format);
    void drop(std::size_t index);
    int64_t pixels() const;

    SDL_Renderer* target_;
    int64_t budget_ = 0;
    std::vector<Entry> entries_;
    std::vector<Entry> firstSeen_;  // asked for once, no copy yet
    std::function<void()> beforeChange_;
};

}  // namespace engine::sdl
