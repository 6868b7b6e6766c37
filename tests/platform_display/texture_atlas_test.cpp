// Atlas descriptions: regions and trimmed frames, prefix lists in name order, and bad input
// (malformed XML, wrong root, broken entries, missing files) reported without a crash. Textures
// painted denser than they lay out.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "../support/art_scale_probe.h"
#include "LogCapture.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextureAtlas.h"

namespace kolvex::platform {
namespace {

// Listed neither in name order nor in numeric order, so a list that merely followed the file would
// show up. In a 64 x 32 picture every region fits: the lowest, button, ends at y = 10 + 20 = 30.
// Both the parsing and the file tests read this text.
const char* const good_xml = R"(<?xml version="1.0" encoding="utf-8"?>
<TextureAtlas imagePath="top.png">
  <SubTexture name="attack_10" x="0" y="0" width="10" height="10"/>
  <SubTexture name="attack_2" x="10" y="0" width="10" height="10"/>
  <SubTexture name="attack_1" x="20" y="0" width="10" height="10"/>
  <SubTexture name="button" x="0" y="10" width="30" height="20" frameX="-2" frameY="-3" frameWidth="34" frameHeight="26"/>
</TextureAtlas>)";

TEST(TextureAtlas, ParsesRegionsFramesAndPrefixListsInNameOrder) {
    std::string error;
    auto atlas = TextureAtlas::parse(good_xml, TextureSource::blank(64, 32), &error);
    ASSERT_TRUE(atlas) << error;
    EXPECT_EQ(atlas->image_path(), "top.png");
    EXPECT_EQ(atlas->size(), 4u);
    auto button = atlas->texture("button");
    ASSERT_TRUE(button);
    // The region is only 30 x 20; frameWidth and frameHeight decide the layout size. The negative
    // frameX and frameY become a positive inset, so -2, -3 places the region at 2, 3 inside the 34
    // x 26 frame.
    EXPECT_DOUBLE_EQ(button->width(), 34);  // the untrimmed size
    EXPECT_DOUBLE_EQ(button->height(), 26);
    EXPECT_DOUBLE_EQ(button->draw_rect().x, 2);  // drawn inset by the trimmed border
    EXPECT_DOUBLE_EQ(button->draw_rect().y, 3);
    EXPECT_DOUBLE_EQ(button->region().y, 10);
    // Names compare character by character, not as numbers: attack_10 comes before attack_2
    // because '1' sorts below '2'.
    EXPECT_EQ(atlas->names("attack_"), (std::vector<std::string>{"attack_1", "attack_10", "attack_2"}));
    auto clip = atlas->textures("attack_");
    ASSERT_EQ(clip.size(), 3u);
    // Clip 0 is attack_1, the third entry of the file, at x = 20; file order would give 0 here.
    EXPECT_DOUBLE_EQ(clip[0]->region().x, 20);
    EXPECT_EQ(atlas->texture("nothing"), nullptr);
}

TEST(TextureAtlas, MalformedDescriptionsAreErrorsNotCrashes) {
    struct Case {
        const char* xml;
        const char* error_part;
    };
    // The first three fail as XML. The last is well formed, so it gets as far as the root check,
    // and its error names the root that was expected.
    const Case cases[] = {
        {"<TextureAtlas imagePath=\"a.png\"><SubTexture name=\"x\" x=\"0\"", "malformed"},
        {"not xml at all <<<", "malformed"},
        {"", "malformed"},
        {"<Atlas><SubTexture name=\"x\" x=\"0\" y=\"0\" width=\"1\" height=\"1\"/></Atlas>", "<TextureAtlas>"},
    };
    for (const Case& c : cases) {
        // A fresh string for each case, so that a message left by the one before cannot satisfy
        // the search.
        std::string error;
        EXPECT_EQ(TextureAtlas::parse(c.xml, nullptr, &error), nullptr) << c.xml;
        EXPECT_NE(error.find(c.error_part), std::string::npos) << error;
    }
}

TEST(TextureAtlas, BrokenEntriesAreSkippedAndReported) {
    // Must exist before the parse, whose reports it counts.
    testing::LogCapture log;
    // One fault per entry. The one called outside starts within the 64-pixel picture but ends at
    // 60 + 8 = 68.
    const char* xml = R"(<TextureAtlas imagePath="p.png">
      <SubTexture name="ok" x="0" y="0" width="8" height="8"/>
      <SubTexture name="no_width" x="0" y="0" height="8"/>
      <SubTexture name="text_width" x="0" y="0" width="wide" height="8"/>
      <SubTexture name="negative" x="0" y="0" width="-4" height="8"/>
      <SubTexture name="outside" x="60" y="0" width="8" height="8"/>
      <SubTexture x="0" y="0" width="8" height="8"/>
      <SubTexture name="ok" x="8" y="0" width="8" height="8"/>
    </TextureAtlas>)";
    std::string error;
    auto atlas = TextureAtlas::parse(xml, TextureSource::blank(64, 16), &error);
    ASSERT_TRUE(atlas) << error;
    EXPECT_EQ(atlas->names(), (std::vector<std::string>{"ok"}));
    EXPECT_DOUBLE_EQ(atlas->texture("ok")->region().x, 0);  // the first of two duplicates
    // An entry with a name is looked for by that name; the nameless and the repeated one by the
    // wording of the report. Exactly one report each: a broken entry costs itself, not the whole
    // atlas.
    for (const char* part : {"no_width", "text_width", "negative", "outside", "no name", "duplicate"})
        EXPECT_EQ(log.count(part), 1) << part;
}

TEST(TextureDensity, LaysOutAtTheUnitSizeAndDrawsEveryPixel) {
    auto source = TextureSource::blank(200, 185);
    source->fill(0xFF336699u);
    // Layout size is source pixels divided by density: 200 / 2.5 = 80 and 185 / 2.5 = 74.
    const Texture dense(source, {0, 0, 200, 185}, std::nullopt, 2.5);
    EXPECT_DOUBLE_EQ(dense.width(), 80);
    EXPECT_DOUBLE_EQ(dense.height(), 74);
    EXPECT_DOUBLE_EQ(dense.draw_rect().width, 80);
    EXPECT_DOUBLE_EQ(dense.region().width, 200) << "the region stays in source pixels";
    // A trimmed frame lays out in units too.
    const Texture framed(source, {0, 0, 100, 50}, Rect{-10, -20, 120, 90}, 2);
    // The frame, not the region, is divided here: 120 / 2 = 60 and 90 / 2 = 45.
    EXPECT_DOUBLE_EQ(framed.width(), 60);
    EXPECT_DOUBLE_EQ(framed.height(), 45);
    // Inset and drawn size are divided as well: 10 / 2 = 5 and 20 / 2 = 10, then 100 / 2 = 50 and
    // 50 / 2 = 25.
    const Rect r = framed.draw_rect();
    EXPECT_DOUBLE_EQ(r.x, 5);
    EXPECT_DOUBLE_EQ(r.y, 10);
    EXPECT_DOUBLE_EQ(r.width, 50);
    EXPECT_DOUBLE_EQ(r.height, 25);
    // The hue-turned copy keeps the density.
    const TexturePtr turned = dense.hue_rotated(90);
    ASSERT_TRUE(turned);
    // A copy that fell back to density 1 would be 200 wide.
    EXPECT_DOUBLE_EQ(turned->width(), 80);
    EXPECT_DOUBLE_EQ(turned->region().width, 200);
    // Drawn at 1.5 times its layout size, each picture pixel covers 1.5 / 2.5 stage pixels.
    auto picture = std::make_shared<Texture>(source, Rect{0, 0, 200, 185}, std::nullopt, 2.5);
    Sprite stage;
    auto image = std::make_shared<Image>(picture);
    image->set_scale(1.5);
    stage.add_child(image);
    test::Art_scale_probe probe;
    // The image and the probe share this one texture object.
    probe.watch("art", picture);
    EXPECT_NEAR(probe.measure(stage), 0.6, 1e-6);
    // Guards the measurement above: the watched picture must really have been met while drawing.
    EXPECT_GT(probe.drawn, 0);
}

TEST(TextureDensity, UnusableDensitiesMeanOnePixelPerUnit) {
    auto source = TextureSource::blank(20, 10);
    // As divisors these would give infinite, negative, NaN or zero sizes; each is replaced by 1.
    for (const double d : {0.0, -2.0, std::nan(""), static_cast<double>(INFINITY)}) {
        const Texture t(source, {0, 0, 20, 10}, std::nullopt, d);
        EXPECT_DOUBLE_EQ(t.density(), 1) << d;
        EXPECT_DOUBLE_EQ(t.width(), 20) << d;
    }
}

// Gives each test its own temporary directory, made before it and removed after it, so
// descriptions and pictures are real files on disk.
class AtlasFiles : public ::testing::Test {
protected:
    std::filesystem::path dir;
    void SetUp() override {
        // The test name keeps tests of this fixture apart when they run at the same time; the seed
        // separates only runs whose seeds differ.
        dir = std::filesystem::temp_directory_path() /
              ("kolvex_atlas_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    // Runs after a failed ASSERT too, so no files stay behind.
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // load reads it.
    void write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
    void write_png(const std::string& name, int w, int h) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, 0xFF336699);
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_EQ(IMG_SavePNG(s, (dir / name).string().c_str()), 0);
        SDL_FreeSurface(s);
    }
};

TEST_F(AtlasFiles, LoadsTheDescriptionAndThePictureItNames) {
    write("top.xml", good_xml);
    write_png("top.png", 64, 32);
    std::string error;
    // Given without its extension, the path still finds top.xml; the picture is then taken from
    // imagePath, next to the description.
    auto atlas = TextureAtlas::load((dir / "top").string(), &error);
    ASSERT_TRUE(atlas) << error;
    ASSERT_TRUE(atlas->texture("attack_1"));
    // The width comes from the PNG, as the description never states the picture's size.
    EXPECT_EQ(atlas->texture("attack_1")->source()->width(), 64);
}

TEST_F(AtlasFiles, MissingFilesAreClearErrors) {
    std::string error;
    EXPECT_EQ(TextureAtlas::load((dir / "absent").string(), &error), nullptr);
    EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
    write("lonely.xml", good_xml);  // names top.png, which is not there
    testing::LogCapture log;
    EXPECT_EQ(TextureAtlas::load((dir / "lonely.xml").string(), &error), nullptr);
    // The string still holds the first error until this load replaces it; that one was about
    // absent, so finding top.png proves a new message.
    EXPECT_NE(error.find("top.png"), std::string::npos) << error;
}

}  // namespace
}  // namespace kolvex::platform
