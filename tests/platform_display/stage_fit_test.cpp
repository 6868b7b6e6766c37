// Fitting the 480 x 800 stage into windows and screens: both rules show the whole stage with its
// aspect ratio, centred; fit_2 prefers whole-number scales.
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cmath>

#include "platform/app/Application.h"
#include "platform/display/StageFit.h"

namespace kolvex::platform {
namespace {

struct Screen {
    double w, h;
};
void PrintTo(const Screen& c, std::ostream* os) { *os << c.w << "x" << c.h; }
class StageFitTest : public ::testing::TestWithParam<Screen> {};

TEST_P(StageFitTest, StandardIsTheLargestExactScaleCentred) {
    const auto [w, h] = GetParam();
    const Rect v = StageFit::standard(480, 800, {0, 0, w, h});
    const double s = std::min(w / 480, h / 800);
    EXPECT_DOUBLE_EQ(v.width, 480 * s);
    EXPECT_DOUBLE_EQ(v.height, 800 * s);
    EXPECT_DOUBLE_EQ(v.x, (w - 480 * s) / 2);
    EXPECT_DOUBLE_EQ(v.y, (h - 800 * s) / 2);
}

TEST_P(StageFitTest, Fit2UsesAWholeScaleWhenTheStageFitsAtLeastOnce) {
    const auto [w, h] = GetParam();
    const Rect v = StageFit::fit_2(480, 800, {0, 0, w, h});
    const double exact = std::min(w / 480, h / 800);
    const double s = exact >= 1 ? std::floor(exact) : exact;
    EXPECT_DOUBLE_EQ(v.width, 480 * s);
    EXPECT_DOUBLE_EQ(v.height, 800 * s);
    EXPECT_DOUBLE_EQ(v.x, (w - 480 * s) / 2);
    EXPECT_DOUBLE_EQ(v.y, (h - 800 * s) / 2);
    // Same contract as the standard rule: all of the stage inside the screen.
    EXPECT_GE(v.x, 0);
    EXPECT_GE(v.y, 0);
    EXPECT_LE(v.right(), w + 1e-9);
    EXPECT_LE(v.bottom(), h + 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Screens, StageFitTest,
                         ::testing::Values(Screen{480, 800}, Screen{960, 1600}, Screen{1920, 1080}, Screen{1080, 1920},
                                           Screen{400, 600}, Screen{1536, 2048}, Screen{720, 1280}));

TEST(StageFit, KnownScreens) {
    // A landscape desktop: standard scale 1080 / 800 = 1.35, fit_2 drops to 1.
    const Rect wide = StageFit::standard(480, 800, {0, 0, 1920, 1080});
    EXPECT_DOUBLE_EQ(wide.x, (1920 - 480 * 1.35) / 2);
    EXPECT_DOUBLE_EQ(wide.height, 1080);
    const Rect wide2 = StageFit::fit_2(480, 800, {0, 0, 1920, 1080});
    EXPECT_DOUBLE_EQ(wide2.width, 480);
    EXPECT_DOUBLE_EQ(wide2.y, (1080 - 800) / 2.0);
    // A rectangle that does not start at the origin keeps its offset.
    const Rect offset = StageFit::standard(480, 800, {100, 50, 480, 800});
    EXPECT_DOUBLE_EQ(offset.x, 100);
    EXPECT_DOUBLE_EQ(offset.y, 50);
    // Degenerate screens give an empty viewport rather than a division by zero.
    EXPECT_TRUE(StageFit::standard(480, 800, {0, 0, 0, 800}).empty());
}

TEST(StageFit, ScreenPointsMapBackToTheStage) {
    const Rect v = StageFit::standard(480, 800, {0, 0, 1920, 1080});
    const Point centre = StageFit::to_stage(v, 480, 800, 1920 / 2.0, 1080 / 2.0);
    EXPECT_DOUBLE_EQ(centre.x, 240);
    EXPECT_DOUBLE_EQ(centre.y, 400);
    const Point corner = StageFit::to_stage(v, 480, 800, v.x, v.y);
    EXPECT_DOUBLE_EQ(corner.x, 0);
    EXPECT_DOUBLE_EQ(corner.y, 0);
}

TEST(StageFit, ApplicationKeepsItsViewportInWholePixelsAndFollowsResizes) {
    AppConfig config;
    config.headless = true;
    Application app(config);
    app.set_screen_size(1000, 1000);
    const double s = 1000.0 / 800;
    EXPECT_DOUBLE_EQ(app.viewport().width, std::round(480 * s));
    EXPECT_DOUBLE_EQ(app.viewport().height, 1000);
    EXPECT_DOUBLE_EQ(app.viewport().x, std::floor((1000 - std::round(480 * s)) / 2));
    const Point p = app.screen_to_stage(500, 500);
    EXPECT_NEAR(p.x, 240, 0.5);
    EXPECT_NEAR(p.y, 400, 1e-9);
    app.set_fit(FitRule::fit_2);
    EXPECT_DOUBLE_EQ(app.viewport().width, 480);
    EXPECT_DOUBLE_EQ(app.viewport().y, 100);
}

}  // namespace
}  // namespace kolvex::platform
