// Pictures opened from files: their size from the header alone, their pixels decoded at the first
// use with the right colours, dropped after an upload and decoded again, and broken files that
// are reported once and draw nothing.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/display/TextureSource.h"
#include "LogCapture.h"

namespace kolvex::platform {
namespace {

class OpenedPicture : public ::testing::Test {
protected:
    std::filesystem::path dir;
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("kolvex_source_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // A PNG of w x h: left half 0xFF336699, right half half-transparent 0x80FF0000.
    std::string png(const std::string& name, int w, int h) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, 0xFF336699u);
        SDL_Rect right{w / 2, 0, w - w / 2, h};
        SDL_FillRect(s, &right, 0x80FF0000u);
        const std::string path = (dir / name).string();
        EXPECT_EQ(IMG_SavePNG(s, path.c_str()), 0);
        SDL_FreeSurface(s);
        return path;
    }
    static std::uint32_t pixel(const TextureSource& source, const std::uint32_t* px, int x, int y) {
        return px[y * source.width() + x];
    }
};

TEST_F(OpenedPicture, KnowsItsSizeAtOnceAndDecodesTheRightColoursAtFirstUse) {
    const auto source = TextureSource::open(png("page.png", 40, 20));
    ASSERT_TRUE(source);
    EXPECT_EQ(source->width(), 40);
    EXPECT_EQ(source->height(), 20);
    EXPECT_FALSE(source->resident()) << "nothing is decoded before a use";
    const std::uint32_t* px = source->pixels();
    ASSERT_TRUE(px);
    EXPECT_TRUE(source->resident());
    EXPECT_EQ(pixel(*source, px, 1, 1), 0xFF336699u);
    EXPECT_EQ(pixel(*source, px, 39, 19), 0x80FF0000u);
    source->release_pixels();
    EXPECT_TRUE(source->resident()) << "a reader of pixels() keeps them";
}

TEST_F(OpenedPicture, AnUploadLetsThePixelsGoAndTheFileGivesThemAgain) {
    const auto source = TextureSource::open(png("page.png", 8, 8));
    ASSERT_TRUE(source && source->pixels_for_upload());
    source->release_pixels();
    EXPECT_FALSE(source->resident());
    const std::uint32_t* again = source->pixels();
    ASSERT_TRUE(again);
    EXPECT_EQ(pixel(*source, again, 0, 0), 0xFF336699u);
    // Pictures made in memory are never released.
    const auto blank = TextureSource::blank(4, 4);
    blank->release_pixels();
    EXPECT_TRUE(blank->resident());
}

TEST_F(OpenedPicture, BrokenFilesAreReportedOnceAndDrawNothing) {
    testing::LogCapture log;
    // Not a PNG at all: refused when opened.
    std::ofstream(dir / "text.png") << "not a picture";
    EXPECT_EQ(TextureSource::open((dir / "text.png").string()), nullptr);
    EXPECT_EQ(TextureSource::open((dir / "absent.png").string()), nullptr);
    // A PNG whose body is cut off: the header opens, the pixels never come.
    const std::string whole = png("cut.png", 64, 64);
    std::filesystem::resize_file(whole, 60);
    const auto cut = TextureSource::open(whole);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->width(), 64);
    EXPECT_EQ(cut->pixels(), nullptr);
    EXPECT_EQ(cut->pixels_for_upload(), nullptr);
    EXPECT_EQ(log.count("cannot decode"), 1) << "a broken page is reported once, not at every draw";
}

}  // namespace
}  // namespace kolvex::platform
