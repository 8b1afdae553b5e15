#pragma once

// A text in a TTF font; metrics from the font-metrics hook, glyphs drawn by
// the backend (Renderer::drawText).
//
// Layout: the text is split at '\n'; with a width limit (> 0) each line is
// wrapped at spaces so it fits, and a word longer than the limit is broken
// between code points. Lines are aligned horizontally inside the content
// width. Content size = (width limit, or the widest line) x (lines *
// lineHeight), plus 2 * outline width on both axes. Anchor (0.5, 0.5).

#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/resource_hooks.h"

namespace engine {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

struct TextLine {
    std::string text;
    float width = 0.f;  // advance, points
    Vec2 baseline;      // left end of the baseline in node space, points
};

class TextLabel : public Node {
public:
    /// fontSize in points.
    static TextLabel* create(const std::string& text, const std::string& fontFile, float fontSize);
    bool init() override;
    bool init(const std::string& text, const std::string& fontFile, float fontSize);

    void setText(const std::string& text);
    const std::string& text() const { return text_; }
    const std::string& fontFile() const { return fontFile_; }
    float fontSize() const { return fontSize_; }
    void setFont(const std::string& fontFile, float fontSize);

    void setTextColor(const Color4& c) { textColor_ = c; }
    const Color4& textColor() const { return textColor_; }
    /// Outline of widthPoints around the glyphs (<= 0 switches it off).
    void enableOutline(const Color4& color, int widthPoints);
    int outlineWidth() const { return outlineWidth_; }
    const Color4& outlineColor() const { return outlineColor_; }

    void setAlignment(HAlign h, VAlign v = VAlign::Top);
    HAlign hAlign() const { return hAlign_; }
    VAlign vAlign() const { return vAlign_; }
    /// Wrapping width in points; 0 = no limit.
    void setWidthLimit(float widthPoints);
    float widthLimit() const { return widthLimit_; }

    /// The laid-out lines (layout runs on every change).
    const std::vector<TextLine>& lines() const { return lines_; }
    const FontLineMetrics& lineMetrics() const { return metrics_; }

    /// Ignored: the text decides the content size.
    void setContentSize(const Size& s) override;
    void draw(Renderer& renderer, const Transform& nodeToWorld, const DrawState& state) override;

private:
    void layout();

    std::string text_;
    std::string fontFile_;
    float fontSize_ = 12.f;
    Color4 textColor_;
    Color4 outlineColor_{0, 0, 0, 255};
    int outlineWidth_ = 0;
    HAlign hAlign_ = HAlign::Left;
    VAlign vAlign_ = VAlign::Top;
    float widthLimit_ = 0.f;
    std::vector<TextLine> lines_;
    FontLineMetrics metrics_;
};

}  // namespace engine
