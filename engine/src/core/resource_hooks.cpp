/*
 * Holds the replaceable providers of pictures, sprite frames and font measurements, each with a
 * built-in fallback so that the getters can return a reference even before anything is installed.
 */
#include "engine/resource_hooks.h"

#include <cstdint>

namespace engine {

namespace {

constexpr float kDefaultAdvance = 0.5f;     // of the font size, per code point
constexpr float kDefaultLineHeight = 1.25f;  // of the font size
constexpr float kDefaultAscent = 1.0f;
constexpr float kDefaultDescent = 0.25f;

class NoPictures : public PictureLoader {
public:
    Texture* loadPicture(const std::string&) override { return nullptr; }
};

class NoSpriteFrames : public SpriteFrameLookup {
public:
    SpriteFrame* findSpriteFrame(const std::string&) override { return nullptr; }
};

class FixedFontMetrics : public FontMetrics {
public:
    FontLineMetrics lineMetrics(const std::string&, float size) override {
        return FontLineMetrics{kDefaultAscent * size, kDefaultDescent * size, kDefaultLineHeight * size};
    }
    // Each code point gets the same width, whatever the glyph. For "aé" at size 20 the three bytes
    // hold two lead bytes, giving 2 * 0.5 * 20 = 20.
    float textWidth(const std::string&, float size, const std::string& utf8) override {
        std::size_t codePoints = 0;
        for (unsigned char ch : utf8)
            if ((ch & 0xC0u) != 0x80u) ++codePoints;  // count lead bytes only
        return static_cast<float>(codePoints) * kDefaultAdvance * size;
    }
};

NoPictures g_noPictures;
NoSpriteFrames g_noFrames;
FixedFontMetrics g_fixedMetrics;

PictureLoader* g_pictures = nullptr;
SpriteFrameLookup* g_frames = nullptr;
FontMetrics* g_fonts = nullptr;

}  // namespace

// The pointer is stored without taking ownership, so the object must live as long as it is
// installed. Passing null brings the fallback back.
void installPictureLoader(PictureLoader* loader) { g_pictures = loader; }
void installSpriteFrameLookup(SpriteFrameLookup* lookup) { g_frames = lookup; }
void installFontMetrics(FontMetrics* metrics) { g_fonts = metrics; }

PictureLoader& pictureLoader() { return g_pictures ? *g_pictures : g_noPictures; }
SpriteFrameLookup& spriteFrameLookup() { return g_frames ? *g_frames : g_noFrames; }
FontMetrics& fontMetrics() { return g_fonts ? *g_fonts : g_fixedMetrics; }

}  // namespace engine
