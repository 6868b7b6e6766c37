// Gallery scenes of the options tab: the home with the option tab tapped on frame 2 (the switch is
// over after 45 frames) and, from frame 60, the taps that open one window (its move is over after
// 30 more frames): "option_top", "option_sound", "option_glossary", "option_news",
// "option_news_detail" (with a picture), "option_news_missing" (the picture cannot be fetched),
// "option_present", "option_chara", "option_name", "option_other", "option_share". Shoot 120
// frames. The save record holds two presents, two news items (one unread) and two CPU wins.
#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/S_d.h"
#include "core/Save_record.h"
#include "platform/display/Sprite.h"
#include "platform/store/KeyValueStore.h"
#include "scenes/Picture_loader.h"
#include "scenes/Title.h"
#include "tools/shot/Gallery.h"
#include "tools/shot/gallery/gallery_record.h"
#include "tools/shot/gallery/toolkit_world.h"

namespace {
using namespace kolvex;
using Taps = std::vector<std::pair<double, double>>;

// A 320 x 200 news picture, as PNG bytes.
std::string sample_picture() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 320, 200, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return {};
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            const Uint32 c = SDL_MapRGB(s->format, static_cast<Uint8>(40 + x / 2), static_cast<Uint8>(90 + y / 2), 200);
            static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] = c;
        }
    SDL_Rect sun{220, 30, 50, 50};
    SDL_FillRect(s, &sun, SDL_MapRGB(s->format, 250, 220, 90));
    std::string bytes;
    std::vector<char> buffer(1 << 20);
    SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    if (rw && IMG_SavePNG_RW(s, rw, 0) == 0) bytes.assign(buffer.data(), static_cast<std::size_t>(SDL_RWtell(rw)));
    if (rw) SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return bytes;
}

void prepare_record() {
    Value record = shot::gallery_record("kolvex-shot-options");
    record["archive"] = shot::beaten_archive();
    record["money"] = 1200;
    record["apple"] = 45;
    record["rate"] = 1520;
    record["chara"] = 2;
    Value wins = Value::array();
    for (int i = 0; i < 12; ++i) wins.push_back(i == 1 || i == 4 ? 2 : 0);
    record["win_cpu"] = wins;
    record["present"] = Value::array({Value::array({12, "メンテナンスのおわび", 50}), Value::array({11, "一周年記念", 100})});
    record["news"] = Value::array({Value::array({8, 12, 24, "冬のイベント開催", "news/winter", true}),
                                   Value::array({7, 11, 3, "新カード追加", "news/gone", false})});
    record["twitter"] = Value::array({"share/main", "2026-12-01", "2027-01-31", "kolvex"});
    S_d::write_record(record);
}

shot::GalleryScene options_scene(Taps taps) {
    return [taps](platform::Application& app) {
        shot::setup_toolkit_world(app);
        prepare_record();
        const std::string bytes = sample_picture();
        Picture_loader::set_fetch([bytes](const std::string& url, auto answer) {
            answer(url.find("gone") == std::string::npos, bytes);
        });
        app.tap(390, 750, 2);
        long long frame = 60;
        for (const auto& [x, y] : taps) {
            app.tap(x, y, frame);
            frame += 30;
        }
        app.start([](platform::Application&) {
            auto root = std::make_shared<platform::Sprite>();
            auto title = std::make_shared<Title>();
            root->add_child(title);
            title->start();
            return root;
        });
    };
}

// Top-menu buttons on the stage.
constexpr std::pair<double, double> sound{140, 210}, glossary{335, 210}, news{140, 305}, present{335, 305},
    chara{140, 400}, name{335, 400}, share{140, 495}, other{335, 590};

const shot::GalleryEntry top_entry("option_top", options_scene({}));
const shot::GalleryEntry sound_entry("option_sound", options_scene({sound}));
const shot::GalleryEntry glossary_entry("option_glossary", options_scene({glossary}));
const shot::GalleryEntry news_entry("option_news", options_scene({news}));
const shot::GalleryEntry detail_entry("option_news_detail", options_scene({news, {369, 194}}));
const shot::GalleryEntry missing_entry("option_news_missing", options_scene({news, {369, 290}}));
const shot::GalleryEntry present_entry("option_present", options_scene({present}));
const shot::GalleryEntry chara_entry("option_chara", options_scene({chara}));
const shot::GalleryEntry name_entry("option_name", options_scene({name}));
const shot::GalleryEntry other_entry("option_other", options_scene({other}));
const shot::GalleryEntry share_entry("option_share", options_scene({share}));

}  // namespace
