#pragma once

// Hooks through which the resource layer feeds the core, so the core knows no
// file format. Each hook is an interface installed once at start-up; the core
// never owns it (install null to restore the default). Defaults, so the core
// and its tests run without files:
//   pictures      none (every path fails: null)
//   sprite frames none (every name fails: null)
//   fonts         every code point advances 0.5 * size points, lines are
//                 1.25 * size apart, ascent 1.0 * size, descent 0.25 * size

#include <string>

#include "engine/geometry.h"

namespace engine {

class SpriteFrame;
class Texture;

class PictureLoader {
public:
    virtual ~PictureLoader() = default;
    /// The texture of a picture file, or null (the loader reports the
    /// failure). The loader may cache; the core retains what it keeps.
    virtual Texture* loadPicture(const std::string& path) = 0;
};

class SpriteFrameLookup {
public:
    virtual ~SpriteFrameLookup() = default;
    /// The frame of that name among the loaded sheets, or null.
    virtual SpriteFrame* findSpriteFrame(const std::string& name) = 0;
};

struct FontLineMetrics {
    float ascent = 0.f;      // points above the baseline
    float descent = 0.f;     // points below the baseline (positive)
    float lineHeight = 0.f;  // points from one baseline to the next
};

class FontMetrics {
public:
    virtual ~FontMetrics() = default;
    virtual FontLineMetrics lineMetrics(const std::string& fontFile, float sizePoints) = 0;
    /// Advance width in points of one line of UTF-8 text.
    virtual float textWidth(const std::string& fontFile, float sizePoints, const std::string& utf8) = 0;
};

void installPictureLoader(PictureLoader* loader);
void installSpriteFrameLookup(SpriteFrameLookup* lookup);
void installFontMetrics(FontMetrics* metrics);

/// The installed hook, or the default.
PictureLoader& pictureLoader();
SpriteFrameLookup& spriteFrameLookup();
FontMetrics& fontMetrics();

}  // namespace engine
