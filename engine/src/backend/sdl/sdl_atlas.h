#pragma once

// Small pictures and label pictures share large SDL textures ("pages"), so
// that the sprites, the HUD and the labels of a frame go out in one geometry
// call instead of one per picture. Shelves: each picture goes on the first
// shelf tall enough with room left, or on a new shelf; a released slot is
// reused by the next picture that fits in it (labels change their text).

#include <vector>

#include <SDL.h>

namespace engine::sdl {

struct AtlasSlot {
    SDL_Texture* page = nullptr;  // null: no slot
    SDL_Rect rect{};              // the picture's pixels in the page
    SDL_Rect room{};              // what the slot holds (rect and the rest)
};

class AtlasPages {
public:
    AtlasPages(SDL_Renderer* target, Uint32 format) : target_(target), format_(format) {}
    ~AtlasPages();
    AtlasPages(const AtlasPages&) = delete;
    AtlasPages& operator=(const AtlasPages&) = delete;

    /// A slot for a w x h picture (its area cleared to transparent); false
    /// when no page can be made.
    bool place(int w, int h, AtlasSlot& slot);
    void release(const AtlasSlot& slot);

    static constexpr int kPageWidth = 2048, kPageHeight = 1024;  // pixels

private:
    struct Shelf {
        int y = 0, height = 0, used = 0;
    };
    struct Page {
        SDL_Texture* texture = nullptr;
        std::vector<Shelf> shelves;
        int top = 0;  // first row below the shelves
    };
    bool placeOn(Page& page, int w, int h, AtlasSlot& slot);
    bool reuse(int w, int h, AtlasSlot& slot);
    void clear(const AtlasSlot& slot);
    bool zeroedPages() const;

    SDL_Renderer* target_;
    Uint32 format_;
    std::vector<Page> pages_;
    std::vector<AtlasSlot> free_;
};

}  // namespace engine::sdl
