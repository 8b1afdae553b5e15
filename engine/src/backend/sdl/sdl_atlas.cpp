#include "backend/sdl/sdl_atlas.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace engine::sdl {

namespace {

constexpr int kGap = 2;        // transparent pixels between slots: linear sampling stays inside a picture
constexpr int kRoundUp = 16;   // slot sizes in steps of this: a label's next text most often fits its old slot

int rounded(int v) { return (v + kRoundUp - 1) / kRoundUp * kRoundUp; }

}  // namespace

AtlasPages::~AtlasPages() {
    for (Page& page : pages_) {
        if (page.texture) SDL_DestroyTexture(page.texture);
    }
}

void AtlasPages::clear(const AtlasSlot& slot) {
    const std::vector<uint32_t> zero(static_cast<std::size_t>(slot.room.w) * static_cast<std::size_t>(slot.room.h), 0u);
    SDL_UpdateTexture(slot.page, &slot.room, zero.data(), slot.room.w * 4);
}

bool AtlasPages::reuse(int w, int h, AtlasSlot& slot) {
    for (std::size_t i = 0; i < free_.size(); ++i) {
        const AtlasSlot& known = free_[i];
        if (known.room.w < w || known.room.h < h) continue;
        slot = known;
        slot.rect = SDL_Rect{known.room.x, known.room.y, w, h};
        free_.erase(free_.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
    }
    return false;
}

bool AtlasPages::placeOn(Page& page, int w, int h, AtlasSlot& slot) {
    const int roomW = rounded(w) + kGap, roomH = rounded(h) + kGap;
    if (roomW > kPageWidth || roomH > kPageHeight) return false;
    Shelf* shelf = nullptr;
    for (Shelf& s : page.shelves) {
        if (s.height >= roomH && s.used + roomW <= kPageWidth && s.height <= roomH * 2) {
            shelf = &s;
            break;
        }
    }
    if (!shelf) {
        if (page.top + roomH > kPageHeight) return false;
        page.shelves.push_back(Shelf{page.top, roomH, 0});
        page.top += roomH;
        shelf = &page.shelves.back();
    }
    slot.page = page.texture;
    slot.room = SDL_Rect{shelf->used, shelf->y, roomW - kGap, roomH - kGap};
    slot.rect = SDL_Rect{shelf->used, shelf->y, w, h};
    shelf->used += roomW;
    return true;
}

bool AtlasPages::place(int w, int h, AtlasSlot& slot) {
    if (w <= 0 || h <= 0) return false;
    const bool reused = reuse(w, h, slot);
    bool placed = reused;
    for (std::size_t i = 0; !placed && i < pages_.size(); ++i) placed = placeOn(pages_[i], w, h, slot);
    if (!placed) {
        Page page;
        page.texture = SDL_CreateTexture(target_, format_, SDL_TEXTUREACCESS_STATIC, kPageWidth, kPageHeight);
        if (!page.texture) return false;
        // SDL's software renderer hands out zeroed pages; a GPU's are undefined.
        if (!zeroedPages()) {
            const std::vector<uint32_t> zero(static_cast<std::size_t>(kPageWidth) * kPageHeight, 0u);
            SDL_UpdateTexture(page.texture, nullptr, zero.data(), kPageWidth * 4);
        }
        pages_.push_back(page);
        placed = placeOn(pages_.back(), w, h, slot);
    }
    // A slot given up by another picture holds its pixels; a fresh one on a
    // zeroed page is clear already.
    if (placed && (reused || !zeroedPages())) clear(slot);
    return placed;
}

bool AtlasPages::zeroedPages() const {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(target_, &info) == 0 && std::strcmp(info.name, "software") == 0;
}

void AtlasPages::release(const AtlasSlot& slot) {
    if (slot.page) free_.push_back(slot);
}

}  // namespace engine::sdl
