// The occluding renderer (engine/occluding_renderer.h): which rows of a large
// draw it clips away, and that it never clips what would still show.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core_fixture.h"
#include "engine/occluding_renderer.h"
#include "engine/texture.h"

namespace {

using engine::Color4;
using engine::OccludingRenderer;
using engine::Rect;
using engine::Texture;
using engine::Vec2;
using engine::Vertex;
using Kind = engine::RecordingRenderer::Kind;
using Box = OccludingRenderer::PixelBox;

// The fixture's frame: 1136 x 640 pixels showing as many points, y up.
constexpr float kWidth = 1136.f, kHeight = 640.f;
constexpr uint8_t kOpaque = 255;

// An upright quad over world [x0, x1] x [y0, y1], the whole texture on it.
std::vector<Vertex> quad(float x0, float y0, float x1, float y1, uint8_t alpha = kOpaque) {
    const Color4 c{255, 255, 255, alpha};
    const Vertex a{{x0, y1}, {0.f, 0.f}, c}, b{{x1, y1}, {1.f, 0.f}, c}, d{{x1, y0}, {1.f, 1.f}, c},
        e{{x0, y0}, {0.f, 1.f}, c};
    return {a, b, d, a, d, e};
}

// w x h texels; the top `clearRows` fully transparent, the rest opaque.
Texture* picture(int w, int h, int clearRows) {
    std::vector<uint8_t> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u, 200);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4u + 3u] = y < clearRows ? 0 : kOpaque;
    }
    return Texture::create(w, h, std::move(rgba));
}

class OccludingRendererTest : public engine_test::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        startScene();
        sky_ = picture(64, 64, 0);
        info_.frameSize = engine::Size(kWidth, kHeight);
        info_.designSize = engine::Size(kWidth, kHeight);
        occluding_.beginFrame(info_);
    }

    void draw(const Texture& texture, const std::vector<Vertex>& v) {
        occluding_.drawTexturedTriangles(nullptr, texture, v.data(), v.size());
    }
    void fill(const std::vector<Vertex>& v) { occluding_.drawSolidTriangles(nullptr, v.data(), v.size()); }

    std::vector<Kind> kindsHandedOn() {
        occluding_.endFrame();
        std::vector<Kind> kinds;
        for (const auto& c : renderer_.calls) kinds.push_back(c.kind);
        return kinds;
    }

    engine::FrameInfo info_;
    OccludingRenderer occluding_{renderer_};
    // The far background: opaque, over the whole frame.
    Texture* sky_ = nullptr;
};

TEST_F(OccludingRendererTest, RowsUnderLaterOpaqueDrawsAcrossTheWidthAreClippedAway) {
    draw(*sky_, quad(0, 0, kWidth, kHeight));
    // The ground in two pieces side by side: together they span the width.
    fill(quad(0, 0, 500, 100));
    fill(quad(500, 0, kWidth, 100));
    EXPECT_EQ(kindsHandedOn(), (std::vector<Kind>{Kind::ClipRect, Kind::Textured, Kind::PopClip, Kind::Solid, Kind::Solid}));
    // Only the rows above the ground are left to the sky.
    EXPECT_EQ(renderer_.calls[0].bounds, Rect(0, 100, kWidth, kHeight - 100));
    EXPECT_DOUBLE_EQ(occluding_.sparedPixels(), kWidth * 100);
}

TEST_F(OccludingRendererTest, WhatStillShowsIsNeverClipped) {
    struct Case {
        const char* what;
        std::vector<Vertex> cover;
        bool underAClip;
    };
    const Case cases[] = {
        {"a cover short of the width", quad(1, 0, kWidth, 100), false},
        {"a translucent cover", quad(0, 0, kWidth, 100, 254), false},
        {"a cover drawn inside a clip", quad(0, 0, kWidth, 100), true},
        {"a cover in the middle rows", quad(0, 200, kWidth, 300), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        renderer_.calls.clear();
        occluding_.beginFrame(info_);
        draw(*sky_, quad(0, 0, kWidth, kHeight));
        if (c.underAClip) occluding_.pushClipRect(Rect(0, 0, kWidth, kHeight));
        fill(c.cover);
        if (c.underAClip) occluding_.popClip();
        const std::vector<Kind> kinds = kindsHandedOn();
        ASSERT_FALSE(kinds.empty());
        EXPECT_EQ(kinds.front(), Kind::Textured) << "the sky is handed on unclipped";
        EXPECT_EQ(occluding_.sparedPixels(), 0.0);
    }
}

TEST_F(OccludingRendererTest, ADrawHiddenInFullIsLeftOut) {
    draw(*sky_, quad(0, 0, kWidth, kHeight));
    fill(quad(-10, -10, kWidth + 10, kHeight + 10));
    EXPECT_EQ(kindsHandedOn(), (std::vector<Kind>{Kind::Solid}));
}

TEST_F(OccludingRendererTest, SmallDrawsAreHandedOnAsTheyAre) {
    draw(*sky_, quad(0, 0, 100, 100));
    fill(quad(0, 0, kWidth, 50));
    EXPECT_EQ(kindsHandedOn(), (std::vector<Kind>{Kind::Textured, Kind::Solid}));
}

// A picture of its own (too large to share a page), magnified 4 times in
// height, clear in its top quarter, opaque below: as a cover it counts from
// two pixels below the clear rows on (the pixels there mix in clear texels);
// drawn over the sky it leaves out the pixels that show only its clear rows.
TEST_F(OccludingRendererTest, PicturesCountByTheirTexelsAndTheirEdgesBlur) {
    Texture* hills = picture(1140, 160, 40);
    draw(*sky_, quad(0, 0, kWidth, kHeight));
    draw(*hills, quad(0, 0, kWidth, kHeight));
    EXPECT_EQ(kindsHandedOn(), (std::vector<Kind>{Kind::ClipRect, Kind::Textured, Kind::PopClip, Kind::ClipRect,
                                                  Kind::Textured, Kind::PopClip}));
    // The sky: 160 clear pixel rows, then 2 rows blurred into them.
    EXPECT_EQ(renderer_.calls[0].bounds, Rect(0, kHeight - 162, kWidth, 162));
    // The hills themselves: from 2 rows above their first opaque ones down.
    EXPECT_EQ(renderer_.calls[3].bounds, Rect(0, 0, kWidth, kHeight - 158));
}

TEST(UncoveredRows, CoversJoinAcrossStripsAndAlongColumns) {
    struct Case {
        const char* what;
        std::vector<Box> covers;
        Box kept;
    };
    const Box box{0, 0, 100, 100};
    const Case cases[] = {
        {"none", {}, {0, 0, 100, 100}},
        {"a bottom band", {{0, 80, 100, 100}}, {0, 0, 100, 80}},
        {"stacked bands", {{0, 90, 100, 100}, {0, 70, 100, 90}}, {0, 0, 100, 70}},
        {"uneven columns: the lower top counts", {{0, 60, 50, 100}, {50, 80, 100, 100}}, {0, 0, 100, 80}},
        {"a gap between columns", {{0, 60, 49, 100}, {50, 60, 100, 100}}, {0, 0, 100, 100}},
        {"top and bottom", {{0, 0, 100, 10}, {0, 90, 100, 100}}, {0, 10, 100, 90}},
        {"all of it", {{-5, -5, 105, 105}}, {0, 0, 100, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Box kept = engine::uncoveredRows(box, c.covers);
        EXPECT_EQ(kept.y0, c.kept.y0);
        EXPECT_EQ(kept.y1, c.kept.y1);
        EXPECT_EQ(kept.empty(), c.kept.empty());
    }
}

}  // namespace
