// Pictures opened from files: their size from the header alone, their pixels decoded at the first
// use with the right colours, dropped after an upload and decoded again, and broken files that
// are reported once and draw nothing; every kind of PNG decodes to the same colours.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <cstdio>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

// The kinds of 8-bit PNG a picture may be stored as: the atlas pages' plain RGBA, read straight
// into place, and the other kinds, which go through the converting reader. Each holds the
// same 5 x 3 picture (a transparent pixel, a half-transparent one, opaque colours, a grey ramp),
// or its opaque or grey form where the kind has no alpha or colour.
struct Png_kind {
    const char* name;
    int color_type;
    bool interlaced;
    bool gamma_chunk;  // a gAMA chunk of the sRGB gamma: read by the converting reader, same colours
};

class PngKinds : public OpenedPicture, public ::testing::WithParamInterface<Png_kind> {
protected:
    static constexpr int w = 5, h = 3;
    // The picture as ARGB words.
    static std::uint32_t argb_at(int x, int y, bool alpha, bool grey) {
        static const std::uint32_t colours[w] = {0x00000000u, 0x80FF0000u, 0xFF336699u, 0xFF00FF00u, 0xFFFFFFFFu};
        std::uint32_t c = colours[x];
        if (y == 1) c = 0xFF102030u + static_cast<std::uint32_t>(x) * 0x00101010u;
        if (y == 2) c = (c & 0xFF000000u) | 0x00808080u;
        if (grey) {
            const std::uint32_t g = (c >> 8) & 0xFF;  // the green channel stands for the grey level
            c = (c & 0xFF000000u) | (g << 16) | (g << 8) | g;
        }
        if (!alpha) c |= 0xFF000000u;
        return c;
    }
    std::string write(const Png_kind& kind) {
        const bool alpha = (kind.color_type & PNG_COLOR_MASK_ALPHA) != 0 || kind.color_type == PNG_COLOR_TYPE_PALETTE;
        const bool grey = (kind.color_type & PNG_COLOR_MASK_COLOR) == 0;
        const int channels = kind.color_type == PNG_COLOR_TYPE_PALETTE ? 1 : (grey ? 1 : 3) + (alpha ? 1 : 0);
        std::vector<png_color> palette;
        std::vector<png_byte> trans;
        std::vector<std::vector<png_byte>> rows(h, std::vector<png_byte>(static_cast<std::size_t>(w * channels)));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::uint32_t c = argb_at(x, y, alpha, grey);
                const png_byte a = c >> 24, r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
                std::vector<png_byte> v;
                if (kind.color_type == PNG_COLOR_TYPE_PALETTE) {
                    v = {static_cast<png_byte>(palette.size())};
                    palette.push_back({r, g, b});
                    trans.push_back(a);
                } else if (grey) {
                    v = {g};
                } else {
                    v = {r, g, b};
                }
                if (alpha && kind.color_type != PNG_COLOR_TYPE_PALETTE) v.push_back(a);
                for (std::size_t k = 0; k < v.size(); ++k)
                    rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x) * v.size() + k] = v[k];
            }
        const std::string path = (dir / (std::string(kind.name) + ".png")).string();
        std::FILE* f = std::fopen(path.c_str(), "wb");
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        png_init_io(png, f);
        png_set_IHDR(png, info, w, h, 8, kind.color_type,
                     kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        if (kind.color_type == PNG_COLOR_TYPE_PALETTE) {
            png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
            png_set_tRNS(png, info, trans.data(), static_cast<int>(trans.size()), nullptr);
        }
        if (kind.gamma_chunk) png_set_gAMA_fixed(png, info, 45455);  // 1 / 2.2
        std::vector<png_bytep> pointers;
        for (auto& r : rows) pointers.push_back(r.data());
        png_set_rows(png, info, pointers.data());
        png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return path;
    }
};

TEST_P(PngKinds, DecodeToTheSameColours) {
    const Png_kind& kind = GetParam();
    const auto source = TextureSource::open(write(kind));
    ASSERT_TRUE(source);
    const std::uint32_t* px = source->pixels();
    ASSERT_TRUE(px);
    const bool alpha = (kind.color_type & PNG_COLOR_MASK_ALPHA) != 0 || kind.color_type == PNG_COLOR_TYPE_PALETTE;
    const bool grey = (kind.color_type & PNG_COLOR_MASK_COLOR) == 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            EXPECT_EQ(pixel(*source, px, x, y), argb_at(x, y, alpha, grey)) << "at " << x << ", " << y;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PngKinds,
    ::testing::Values(Png_kind{"rgba8", PNG_COLOR_TYPE_RGBA, false, false},
                      Png_kind{"rgba8_interlaced", PNG_COLOR_TYPE_RGBA, true, false},
                      Png_kind{"rgba8_gamma", PNG_COLOR_TYPE_RGBA, false, true},
                      Png_kind{"rgb8", PNG_COLOR_TYPE_RGB, false, false},
                      Png_kind{"palette", PNG_COLOR_TYPE_PALETTE, false, false},
                      Png_kind{"grey8", PNG_COLOR_TYPE_GRAY, false, false},
                      Png_kind{"grey_alpha8", PNG_COLOR_TYPE_GRAY_ALPHA, false, false}),
    [](const ::testing::TestParamInfo<Png_kind>& info) { return std::string(info.param.name); });

TEST_F(OpenedPicture, ACorruptBodyIsReportedAndNeverReadPastItsBuffer) {
    testing::LogCapture log;
    // The compressed rows scrambled after the header: the reader stops with an error (or, where
    // the damage still inflates, fills the buffer it was given and no more).
    const std::string path = png("scrambled.png", 64, 64);
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    for (std::size_t i = 60; i + 16 < bytes.size(); i += 7) bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    const auto source = TextureSource::open(path);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->pixels(), nullptr);
    EXPECT_EQ(log.count("cannot decode"), 1);
}

}  // namespace
}  // namespace kolvex::platform
