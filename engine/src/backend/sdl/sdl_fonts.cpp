/*
 * Opens TrueType fonts at whole pixel sizes and measures text with them. Both measuring methods
 * round the point size with pixelSizeFor(), fetch the font through font(), and scale SDL2_ttf's
 * whole-pixel answers back to the points asked for. When a font cannot be had, they pass the
 * question to the metrics that were installed before this library. font() relies on two caches,
 * one from file name to full path and one from path and pixel size to the open font.
 */
#include "backend/sdl/sdl_fonts.h"

#include <algorithm>
#include <cmath>

#include "engine/resources/file_access.h"
#include "engine/resources/resource_log.h"

namespace engine::sdl {

namespace {

constexpr int kLargestPixelSize = 512;  // beyond this a label is a mistake

}  // namespace

FontLibrary::FontLibrary() {
    ready_ = TTF_Init() == 0;
    if (!ready_) logResourceWarning(std::string("fonts: cannot start SDL2_ttf: ") + TTF_GetError());
}

FontLibrary::~FontLibrary() {
    if (&fontMetrics() == this) installFontMetrics(fallback_ == this ? nullptr : fallback_);
    // Failed opens are cached as null and skipped here; the real fonts must close before
    // TTF_Quit().
    for (auto& entry : fonts_) {
        if (entry.second) TTF_CloseFont(entry.second);
    }
    if (ready_) TTF_Quit();
}

void FontLibrary::install() {
    // Installing twice would make this its own fallback, and a missing font would then recurse
    // without end.
    if (&fontMetrics() == this) return;
    fallback_ = &fontMetrics();
    installFontMetrics(this);
}

int FontLibrary::pixelSizeFor(float sizePoints, float scale) {
    const long px = std::lround(static_cast<double>(sizePoints) * static_cast<double>(scale));
    // The lower bound matters because the callers divide by the result: 0.3 rounds to 0 and
    // becomes 1. At the other end 600 becomes 512.
    return static_cast<int>(std::clamp(px, 1L, static_cast<long>(kLargestPixelSize)));
}

std::string FontLibrary::resolve(const std::string& fontFile) {
    auto found = fullPaths_.find(fontFile);
    if (found != fullPaths_.end()) return found->second;
    std::string path = FileAccess::instance().fullPath(fontFile);
    // An empty path is stored as well, so a missing file is searched for once.
    fullPaths_[fontFile] = path;
    return path;
}

TTF_Font* FontLibrary::font(const std::string& fontFile, int pixelSize) {
    if (!ready_) return nullptr;
    const std::string path = resolve(fontFile);
    if (path.empty()) {
        if (reported_.insert(fontFile).second) logResourceWarning(fontFile + ": font file not found");
        return nullptr;
    }
    const auto key = std::make_pair(path, pixelSize);
    auto found = fonts_.find(key);
    if (found != fonts_.end()) return found->second;
    TTF_Font* opened = TTF_OpenFont(path.c_str(), pixelSize);
    if (!opened && reported_.insert(fontFile).second) {
        logResourceWarning(fontFile + ": not a usable TrueType font (" + TTF_GetError() + ")");
    }
    fonts_[key] = opened;  // a failure is remembered too, so it is tried once
    return opened;
}

FontLineMetrics FontLibrary::lineMetrics(const std::string& fontFile, float sizePoints) {
    const int px = pixelSizeFor(sizePoints, 1.f);
    TTF_Font* f = font(fontFile, px);
    if (!f) return fallback_ ? fallback_->lineMetrics(fontFile, sizePoints) : FontLineMetrics{};
    // The font opens at whole pixels; scale back to the size asked for.
    const float k = sizePoints / static_cast<float>(px);
    FontLineMetrics m;
    m.ascent = static_cast<float>(TTF_FontAscent(f)) * k;
    // SDL2_ttf counts the descent as negative below the baseline; here it is positive. For 12.4
    // points px is 12 and k about 1.033.
    m.descent = static_cast<float>(-TTF_FontDescent(f)) * k;
    m.lineHeight = static_cast<float>(TTF_FontLineSkip(f)) * k;
    return m;
}

float FontLibrary::textWidth(const std::string& fontFile, float sizePoints, const std::string& utf8) {
    if (utf8.empty()) return 0.f;
    const int px = pixelSizeFor(sizePoints, 1.f);
    TTF_Font* f = font(fontFile, px);
    int w = 0, h = 0;
    if (!f || TTF_SizeUTF8(f, utf8.c_str(), &w, &h) != 0) {
        return fallback_ ? fallback_->textWidth(fontFile, sizePoints, utf8) : 0.f;
    }
    return static_cast<float>(w) * sizePoints / static_cast<float>(px);
}

}  // namespace engine::sdl
