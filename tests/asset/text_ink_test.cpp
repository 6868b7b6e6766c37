// No text picture is clipped: the text's own ink (white words and prompts, black texts and
// headings) never touches a picture's border, where a cut-off glyph would show.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include "built_assets.h"
#include "tools/atlas/Atlas_packer.h"

namespace kolvex::test {
namespace {

struct Page {
    SDL_Surface* s = nullptr;
    ~Page() {
        if (s) SDL_FreeSurface(s);
    }
    const Uint8* at(int x, int y) const {
        return static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
    }
};

// Whether a border pixel of the region is the text colour at full strength.
bool ink_on_border(const Page& p, const Built_region& r, bool white) {
    auto ink = [&](int x, int y) {
        const Uint8* px = p.at(r.x + x, r.y + y);
        if (px[3] < 230) return false;
        const int lum = (px[0] + px[1] + px[2]) / 3;
        return white ? lum > 235 : lum < 20;
    };
    for (int x = 0; x < r.width; ++x)
        if (ink(x, 0) || ink(x, r.height - 1)) return true;
    for (int y = 0; y < r.height; ++y)
        if (ink(0, y) || ink(r.width - 1, y)) return true;
    return false;
}

TEST(Text_pictures, NoTextTouchesItsPictureBorder) {
    struct Family {
        const char* prefix;
        bool white;
    };
    const std::vector<Family> families = {{"w_", true},         {"message_", true}, {"card_name_", true},
                                          {"voice_", true},     {"t_", false},      {"b_", false},
                                          {"card_effect_", false}};
    int checked = 0;
    for (const char* atlas_name : {"word_3", "text_3", "tex_1", "tex_2"}) {
        const Built_atlas atlas = load_built_atlas(atlas_name);
        ASSERT_TRUE(atlas.loaded) << atlas_name;
        std::vector<Page> pages(atlas.page_sizes.size());
        for (size_t k = 0; k < pages.size(); ++k) {
            const std::string file = asset_dir() + "/" + atlas::page_name(atlas_name, static_cast<int>(k)) + ".png";
            SDL_Surface* raw = IMG_Load(file.c_str());
            ASSERT_NE(nullptr, raw) << file;
            pages[k].s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(raw);
        }
        for (const auto& [name, r] : atlas.regions)
            for (const auto& f : families) {
                if (name.rfind(f.prefix, 0) != 0) continue;
                // "message_board" is a drawn plate, not a text.
                if (name == "message_board") continue;
                ++checked;
                EXPECT_FALSE(ink_on_border(pages[static_cast<size_t>(r.page)], r, f.white)) << atlas_name << ":" << name;
                break;
            }
    }
    EXPECT_GT(checked, 1000);
}

}  // namespace
}  // namespace kolvex::test
