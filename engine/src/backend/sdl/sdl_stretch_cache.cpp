#include "backend/sdl/sdl_stretch_cache.h"

#include <algorithm>

#include "backend/sdl/sdl_rects.h"

namespace engine::sdl {

namespace {

constexpr uint64_t kKeepFrames = 120;  // an undrawn copy is dropped after this

}  // namespace

StretchCache::~StretchCache() {
    while (!entries_.empty()) drop(entries_.size() - 1);
}

SDL_Texture* StretchCache::stretched(SDL_Texture* source, const SDL_Rect& area, int w, int h, Uint32 format,
                                     uint64_t frame) {
    for (Entry& entry : entries_) {
        if (entry.source == source && entry.w == w && entry.h == h && entry.format == format && sameRect(entry.area, area)) {
            entry.lastUsed = frame;
            return entry.copy;
        }
    }
    const int64_t wanted = static_cast<int64_t>(w) * h;
    if (w <= 0 || h <= 0 || wanted > budget_) return nullptr;
    // A picture stretched in one frame only (the first frame, a fade) is
    // left to SDL: the copy pays from its second frame on.
    const Entry key{source, area, w, h, format, nullptr, frame};
    auto once = std::find_if(firstSeen_.begin(), firstSeen_.end(), [&](const Entry& e) {
        return e.source == source && e.w == w && e.h == h && e.format == format && sameRect(e.area, area);
    });
    if (once == firstSeen_.end()) {
        firstSeen_.push_back(key);
        return nullptr;
    }
    if (once->lastUsed == frame) return nullptr;
    firstSeen_.erase(once);
    sweep(frame);
    // The oldest go first; a copy drawn in this frame may still be waiting
    // in the renderer's open batch, so it stays.
    while (pixels() + wanted > budget_) {
        std::size_t oldest = entries_.size();
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i].lastUsed < frame && (oldest == entries_.size() || entries_[i].lastUsed < entries_[oldest].lastUsed)) {
                oldest = i;
            }
        }
        if (oldest == entries_.size()) return nullptr;
        drop(oldest);
    }
    SDL_Texture* copy = make(source, area, w, h, format);
    if (copy) entries_.push_back(Entry{source, area, w, h, format, copy, frame});
    return copy;
}

// Drawn by the renderer itself into a target of the copy's size, with the
// source unblended and unmodulated: SDL then stretches straight into the
// target, the step its own draw takes through a temporary picture.
SDL_Texture* StretchCache::make(SDL_Texture* source, const SDL_Rect& area, int w, int h, Uint32 format) {
    if (beforeChange_) beforeChange_();
    if (format == 0 && SDL_QueryTexture(source, &format, nullptr, nullptr, nullptr) != 0) return nullptr;
    SDL_Texture* copy = SDL_CreateTexture(target_, format, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!copy) return nullptr;
    SDL_Texture* previous = SDL_GetRenderTarget(target_);
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_ScaleMode scale = SDL_ScaleModeLinear;
    SDL_GetTextureBlendMode(source, &blend);
    SDL_GetTextureColorMod(source, &r, &g, &b);
    SDL_GetTextureAlphaMod(source, &a);
    SDL_GetTextureScaleMode(source, &scale);
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(source, 255, 255, 255);
    SDL_SetTextureAlphaMod(source, 255);
    SDL_SetTextureScaleMode(source, SDL_ScaleModeLinear);
    const SDL_Rect whole{0, 0, w, h};
    const bool drawn = SDL_SetRenderTarget(target_, copy) == 0 && SDL_RenderCopy(target_, source, &area, &whole) == 0;
    SDL_SetRenderTarget(target_, previous);
    SDL_SetTextureBlendMode(source, blend);
    SDL_SetTextureColorMod(source, r, g, b);
    SDL_SetTextureAlphaMod(source, a);
    SDL_SetTextureScaleMode(source, scale);
    if (!drawn) {
        SDL_DestroyTexture(copy);
        return nullptr;
    }
    return copy;
}

void StretchCache::forget(const SDL_Texture* source, const SDL_Rect* area) {
    firstSeen_.erase(std::remove_if(firstSeen_.begin(), firstSeen_.end(),
                                    [&](const Entry& e) { return e.source == source && (!area || overlaps(e.area, *area)); }),
                     firstSeen_.end());
    for (std::size_t i = entries_.size(); i-- > 0;) {
        const Entry& entry = entries_[i];
        if (entry.source == source && (!area || overlaps(entry.area, *area))) drop(i);
    }
}

void StretchCache::sweep(uint64_t frame) {
    firstSeen_.erase(std::remove_if(firstSeen_.begin(), firstSeen_.end(),
                                    [&](const Entry& e) { return e.lastUsed + kKeepFrames < frame; }),
                     firstSeen_.end());
    for (std::size_t i = entries_.size(); i-- > 0;) {
        if (entries_[i].lastUsed + kKeepFrames < frame) drop(i);
    }
}

void StretchCache::drop(std::size_t index) {
    if (beforeChange_) beforeChange_();
    SDL_DestroyTexture(entries_[index].copy);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
}

int64_t StretchCache::pixels() const {
    int64_t total = 0;
    for (const Entry& entry : entries_) total += static_cast<int64_t>(entry.w) * entry.h;
    return total;
}

}  // namespace engine::sdl
