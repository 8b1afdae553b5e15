#pragma once

// TrueType fonts through SDL2_ttf: the core's font metrics (so labels lay out
// with the same advances they are drawn with) and the glyph pictures the
// renderer makes label textures of.

#include <map>
#include <set>
#include <string>
#include <utility>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/resource_hooks.h"

namespace engine::sdl {

class FontLibrary : public FontMetrics {
public:
    /// Starts SDL2_ttf (counted: several libraries may live at once).
    FontLibrary();
    /// Closes its fonts; uninstalls itself when it is the core's metrics.
    ~FontLibrary() override;
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    bool isReady() const { return ready_; }
    /// Makes this the core's font metrics; what was installed before answers
    /// for fonts that cannot be opened.
    void install();

    FontLineMetrics lineMetrics(const std::string& fontFile, float sizePoints) override;
    float textWidth(const std::string& fontFile, float sizePoints, const std::string& utf8) override;

    /// The font at a whole number of pixels (cached), or null (reported once
    /// per file).
    TTF_Font* font(const std::string& fontFile, int pixelSize);

    /// The pixel size used for a font size in points drawn at `scale`
    /// pixels per point.
    static int pixelSizeFor(float sizePoints, float scale);

private:
    std::string resolve(const std::string& fontFile);

    bool ready_ = false;
    FontMetrics* fallback_ = nullptr;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;  // by full path and pixel size
    std::map<std::string, std::string> fullPaths_;
    std::set<std::string> reported_;
};

}  // namespace engine::sdl
