/*
 * Checks how canvasSizeFor turns a CSS size and a device pixel ratio into canvas pixels under a
 * pixel budget.
 */
#include "engine/canvas_size.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

constexpr double kBudget = 1280.0 * 720.0;

TEST(CanvasSize, DevicePixelsUpToTheBudgetThenFewerButNeverBelowCssPixels) {
    struct Case {
        const char* what;
        double cssWidth, cssHeight, ratio;
        int width, height;
    } cases[] = {
        {"desktop window, one device pixel each", 1136, 640, 1.0, 1136, 640},
        {"large desktop window: never fewer than CSS pixels", 2560, 1440, 1.0, 2560, 1440},
        {"phone at 2x within the budget", 600, 300, 2.0, 1200, 600},
        {"phone landscape at 3x, lowered to the budget (1412 x 653 = 922k pixels)", 844, 390, 3.0, 1412, 653},
        {"the same phone in portrait, the same pixels", 390, 844, 3.0, 653, 1412},
        {"ratio below 1 (zoomed in) counts as 1", 800, 450, 0.5, 800, 450},
        {"fractional ratio kept when it fits", 800, 400, 1.5, 1200, 600},
    };
    // In the 3x phone case, 844 x 390 at ratio 3 is about 2.96 million pixels, over the budget of
    // 921,600. The ratio drops to sqrt(921600 / 329160), about 1.673, which gives 1412.2 x 652.6,
    // rounded to 1412 x 653.
    for (const Case& c : cases) {
        const CanvasSize size = canvasSizeFor(c.cssWidth, c.cssHeight, c.ratio, kBudget);
        EXPECT_EQ(size.width, c.width) << c.what;
        EXPECT_EQ(size.height, c.height) << c.what;
    }
}

TEST(CanvasSize, AnEmptyOrHiddenCanvasGetsNoPixels) {
    // Zero and negative sizes both end at 0, not at a negative count.
    EXPECT_EQ(canvasSizeFor(0, 390, 2.0, kBudget).width, 0);
    EXPECT_EQ(canvasSizeFor(844, -1, 2.0, kBudget).height, 0);
}

}  // namespace
}  // namespace engine
