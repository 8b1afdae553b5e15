/*
 * Breaks a text into lines, places them in a box and hands the result to the renderer. A change of
 * text, font, outline, alignment or width limit reruns layout(), which rebuilds the lines, their
 * baselines and the content size from the stored fields, so draw only has to mix colours. The
 * content size is a result of the layout and cannot be set from outside.
 */
#include "engine/text_label.h"

#include <algorithm>

#include "engine/renderer.h"

namespace engine {

namespace {

// 255 leaves the other factor unchanged; the quotient is truncated, so 200 and 128 give 25600 /
// 255 = 100.
uint8_t mul255(uint8_t a, uint8_t b) { return static_cast<uint8_t>(static_cast<unsigned>(a) * b / 255u); }

// Byte length of the UTF-8 sequence starting with `lead`.
std::size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80u) return 1;
    // The top bits of the lead byte tell the length: 0xC3 >> 5 is 6, so two bytes, and 0xE2 >> 4
    // is 14, so three.
    if ((lead >> 5) == 0x6u) return 2;
    if ((lead >> 4) == 0xEu) return 3;
    if ((lead >> 3) == 0x1Eu) return 4;
    return 1;  // stray continuation byte: one unit
}

}  // namespace

TextLabel* TextLabel::create(const std::string& text, const std::string& fontFile, float fontSize) {
    return makeAutoreleased<TextLabel>(text, fontFile, fontSize);
}

bool TextLabel::init() { return init(std::string(), std::string(), 12.f); }

bool TextLabel::init(const std::string& text, const std::string& fontFile, float fontSize) {
    // A font size that is not positive fails the whole init, whereas setFont merely keeps the size
    // it had.
    if (!Node::init() || fontSize <= 0.f) return false;
    setAnchor(Vec2(0.5f, 0.5f));
    // The fields are set directly rather than through the setters, so the layout runs once and not
    // once per field.
    text_ = text;
    fontFile_ = fontFile;
    fontSize_ = fontSize;
    layout();
    return true;
}

void TextLabel::setText(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    layout();
}

void TextLabel::setFont(const std::string& fontFile, float fontSize) {
    fontFile_ = fontFile;
    if (fontSize > 0.f) fontSize_ = fontSize;
    layout();
}

void TextLabel::enableOutline(const Color4& color, int widthPoints) {
    outlineColor_ = color;
    outlineWidth_ = std::max(0, widthPoints);
    layout();
}

void TextLabel::setAlignment(HAlign h, VAlign v) {
    hAlign_ = h;
    vAlign_ = v;
    layout();
}

void TextLabel::setWidthLimit(float widthPoints) {
    widthLimit_ = std::max(0.f, widthPoints);
    layout();
}

// Ignores the caller, since the box follows from the text. layout() therefore has to name
// Node::setContentSize explicitly to store its result.
void TextLabel::setContentSize(const Size&) {}

void TextLabel::layout() {
    FontMetrics& fm = fontMetrics();
    metrics_ = fm.lineMetrics(fontFile_, fontSize_);
    auto width = [&](const std::string& s) { return fm.textWidth(fontFile_, fontSize_, s); };

    std::vector<std::string> lineTexts;
    // An empty text has no lines at all, but without a width limit "a\n" has two, the second one
    // empty.
    if (!text_.empty()) {
        std::size_t start = 0;
        while (true) {
            const std::size_t nl = text_.find('\n', start);
            const std::string paragraph = text_.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
            if (widthLimit_ <= 0.f || width(paragraph) <= widthLimit_) {
                lineTexts.push_back(paragraph);
            } else {
                std::string current;
                std::size_t pos = 0;
                // The last word sets pos to size + 1, which ends the loop. After a trailing space
                // pos equals size, and the pass yields an empty word.
                while (pos <= paragraph.size()) {
                    std::size_t sp = paragraph.find(' ', pos);
                    if (sp == std::string::npos) sp = paragraph.size();
                    std::string word = paragraph.substr(pos, sp - pos);
                    pos = sp + 1;
                    // Leading and repeated spaces give empty words, so a wrapped paragraph loses
                    // them; a paragraph that fits keeps its spaces as they are.
                    if (word.empty()) continue;
                    const std::string candidate = current.empty() ? word : current + " " + word;
                    if (width(candidate) <= widthLimit_) {
                        current = candidate;
                        continue;
                    }
                    if (!current.empty()) lineTexts.push_back(current);
                    current.clear();
                    // A word wider than the limit is broken between code points.
                    while (width(word) > widthLimit_) {
                        std::size_t cut = 0, next = 0;
                        while (next < word.size()) {
                            const std::size_t len = sequenceLength(static_cast<unsigned char>(word[next]));
                            // The test on cut lets at least one code point through, however narrow
                            // the limit, so each round makes progress. With a limit of 20 and
                            // letters 8 wide, "abcde" gives the lines "ab" and "cd", and "e" goes
                            // on as the start of the next line.
                            if (cut > 0 && width(word.substr(0, next + len)) > widthLimit_) break;
                            next += len;
                            cut = next;
                        }
                        // Nothing is left to split off, for instance with a single code point
                        // wider than the limit. A truncated sequence at the end can carry cut past
                        // the size, hence >=.
                        if (cut >= word.size()) break;
                        lineTexts.push_back(word.substr(0, cut));
                        word = word.substr(cut);
                    }
                    current = word;
                }
                if (!current.empty()) lineTexts.push_back(current);
            }
            if (nl == std::string::npos) break;
            start = nl + 1;
        }
    }

    lines_.clear();
    float widest = 0.f;
    for (const std::string& t : lineTexts) {
        TextLine line;
        line.text = t;
        line.width = width(t);
        widest = std::max(widest, line.width);
        lines_.push_back(std::move(line));
    }
    const float outline = static_cast<float>(outlineWidth_);
    // With a limit the box keeps the full limit as its width even if the lines are shorter, and
    // alignment happens within that width.
    const float innerWidth = widthLimit_ > 0.f ? widthLimit_ : widest;
    const float innerHeight = static_cast<float>(lines_.size()) * metrics_.lineHeight;
    const Size size(innerWidth + 2.f * outline, innerHeight + 2.f * outline);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        TextLine& line = lines_[i];
        float x = outline;
        if (hAlign_ == HAlign::Center) x += (innerWidth - line.width) * 0.5f;
        else if (hAlign_ == HAlign::Right) x += innerWidth - line.width;
        const float y = size.height - outline - metrics_.ascent - static_cast<float>(i) * metrics_.lineHeight;
        line.baseline = Vec2(x, y);
    }
    Node::setContentSize(size);
}

void TextLabel::draw(Renderer& renderer, const Transform& nodeToWorld, const DrawState& state) {
    if (lines_.empty() || state.opacity == 0) return;
    const Color4 text{mul255(textColor_.r, state.color.r), mul255(textColor_.g, state.color.g),
                      mul255(textColor_.b, state.color.b), mul255(textColor_.a, state.opacity)};
    // The outline keeps its own colour and follows only the opacity, while the text is tinted as
    // well.
    const Color4 outline{outlineColor_.r, outlineColor_.g, outlineColor_.b, mul255(outlineColor_.a, state.opacity)};
    renderer.drawText(this, *this, nodeToWorld, text, outline);
}

}  // namespace engine
