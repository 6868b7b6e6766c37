// The start-up decisions of the program entry: the model cut, the viewport fit rule and the brick
// strips of iOS tablets.
#include <gtest/gtest.h>

#include <ostream>

#include "game/Main.h"

namespace kolvex {
namespace {

TEST(MainDecisions, DeviceModelKeepsItsFirstTwentyCharacters) {
    const std::string model25 = "ABCDEFGHIJKLMNOPQRSTUVWXY";
    ASSERT_EQ(model25.size(), 25u);
    EXPECT_EQ(Main::cut_device_model(model25), model25.substr(0, Main::kDeviceModelLength));
    const std::string model20 = model25.substr(0, 20);
    EXPECT_EQ(Main::cut_device_model(model20), model20);
    EXPECT_EQ(Main::cut_device_model("SO-01"), "SO-01");
    EXPECT_EQ(Main::cut_device_model(""), "");
    // Characters, not bytes: 21 three-byte characters keep 20 of them whole.
    std::string kana;
    for (int i = 0; i < 21; ++i) kana += "\xE3\x82\xA2";  // ア
    EXPECT_EQ(Main::cut_device_model(kana), kana.substr(0, 20 * 3));
}

struct FitCase {
    const char* plathome;
    const char* android_os;
    Main::Fit fit;
};
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.plathome << " " << c.android_os; }

class MainViewport : public ::testing::TestWithParam<FitCase> {};

TEST_P(MainViewport, FitsByPlatformAndVersion) {
    const FitCase& c = GetParam();
    const int W = 720, H = 1280;
    const double X = 1080, Y = 1920;
    const Main::Viewport v = Main::viewport_for(c.plathome, c.android_os, W, H, X, Y);
    EXPECT_EQ(v.fit, c.fit);
    const Main::Rect expected = c.fit == Main::Fit::standard ? Main::Rect{0, 0, double(W), double(H)}
                                                              : Main::Rect{0, 0, X, Y};
    EXPECT_EQ(v.into, expected);
}

INSTANTIATE_TEST_SUITE_P(Table, MainViewport,
                         ::testing::Values(FitCase{"android", "4.3", Main::Fit::standard},
                                           FitCase{"android", "4.0.4", Main::Fit::standard},
                                           FitCase{"android", "4", Main::Fit::standard},
                                           FitCase{"android", "4.4.2", Main::Fit::fit_2},
                                           FitCase{"android", "5.1", Main::Fit::fit_2},
                                           FitCase{"android", "14", Main::Fit::fit_2},
                                           FitCase{"android", "", Main::Fit::fit_2},
                                           FitCase{"ios", "4.3", Main::Fit::fit_2},
                                           FitCase{"ios", "", Main::Fit::fit_2},
                                           FitCase{"desktop", "", Main::Fit::standard}));

TEST(MainDecisions, BrickStripsOnlyForWideIosScreensWithWideMargins) {
    // An iOS tablet of 3 to 4: the margin is what is left of the width beside the scaled stage.
    const int W = 768, H = 1024;
    const int m = static_cast<int>((W - H * 480.0 / 800.0) / 2.0);
    ASSERT_GT(m, 30);
    EXPECT_EQ(Main::side_margin(W, H), m);
    const auto strips = Main::strips_for("ios", W, H, 1536, 2048);
    ASSERT_EQ(strips.size(), 2u);
    EXPECT_EQ(strips[0], (Main::Strip{{0, 0, double(m), double(H)}, true, 0.3}));
    EXPECT_EQ(strips[1], (Main::Strip{{double(W - m), 0, double(m), double(H)}, false, 0.3}));
    EXPECT_EQ(strips[1].rect.x + strips[1].rect.width, W) << "the right strip ends at the screen's edge";

    // An iOS phone of 9 to 16: none. The same tablet screen elsewhere: none.
    EXPECT_TRUE(Main::strips_for("ios", 375, 667, 750, 1334).empty());
    EXPECT_TRUE(Main::strips_for("android", W, H, 1536, 2048).empty());
    EXPECT_TRUE(Main::strips_for("desktop", W, H, 1536, 2048).empty());
    // Wide ratio but a margin of 30 or less: none. A screen of unknown size: none.
    const int narrow_h = 1000;
    const int narrow_w = narrow_h * 480 / 800 + 2 * 30;
    EXPECT_EQ(Main::side_margin(narrow_w, narrow_h), 30);
    EXPECT_TRUE(Main::strips_for("ios", narrow_w, narrow_h, 1536, 2048).empty());
    EXPECT_EQ(Main::strips_for("ios", narrow_w + 2, narrow_h, 1536, 2048).size(), 2u);
    EXPECT_TRUE(Main::strips_for("ios", W, H, 0, 0).empty());
}

TEST(MainDecisions, UploadOnlyWhenIdleWithARecordAndNotDebugging) {
    struct Case {
        bool record;
        int battle_mode;
        bool debug;
        bool upload;
    };
    const Case cases[] = {
        {true, -2, false, true},   // home screen
        {true, -1, false, true},   // connecting
        {true, 0, false, false},   // online search
        {true, 20, false, false},  // online battle
        {false, -2, false, false}, // before the first record
        {true, -2, true, false},   // debug build
    };
    for (const Case& c : cases)
        EXPECT_EQ(Main::upload_due(c.record, c.battle_mode, c.debug), c.upload)
            << c.record << " " << c.battle_mode << " " << c.debug;
}

}  // namespace
}  // namespace kolvex

#include "game/MainPictures.h"

namespace kolvex {
namespace {

TEST(MainPictures, DrawAtTheirSizesEvenForAnEmptyStrip) {
    const auto splash = MainPictures::I_ruby();
    ASSERT_TRUE(splash);
    EXPECT_EQ(splash->w, MainPictures::kSplashWidth);
    EXPECT_EQ(splash->h, MainPictures::kSplashHeight);
    const auto brick = MainPictures::I_renga(76, 1024);
    ASSERT_TRUE(brick);
    EXPECT_EQ(brick->w, 76);
    EXPECT_EQ(brick->h, 1024);
    EXPECT_TRUE(MainPictures::I_renga(0, 0)) << "a zero-size request still gives a picture";
}

}  // namespace
}  // namespace kolvex
