// Gallery scenes of the battle tab, inside the home hub of a returning player with three complete
// decks (two colours, one colour, a soul card's colour first), the first opponents beaten at a few
// levels and a puzzle waiting: "battle_tab" (the online page), "battle_tab_cpu" (the CPU page),
// "battle_tab_decks" (the deck chooser open on page 1), "battle_tab_level" (the level page of
// opponent 1, beaten at level 3). The pop-ups are opened by a tap at frame 50, as a player would;
// give 100 frames or more.
#include <filesystem>
#include <memory>
#include <string>

#include "core/NumberText.h"
#include "core/S_d.h"
#include "core/Save_record.h"
#include "platform/display/Sprite.h"
#include "platform/store/KeyValueStore.h"
#include "scenes/Title.h"
#include "tools/shot/Gallery.h"
#include "tools/shot/gallery/gallery_record.h"
#include "tools/shot/gallery/toolkit_world.h"

namespace {
using namespace kolvex;

// 25 copies spread over the first collectable monster cards of the given colours, three at most
// of each card; the first colour takes the odd copy.
Value deck_of(int jewel, std::initializer_list<const char*> colours, const char* name) {
    const Value& cards = S_d::card_data();
    Value counts = Value::array();
    for (std::size_t i = 0; i < cards.size(); ++i) counts.push_back(0);
    const int share = 25 / static_cast<int>(colours.size());
    int total = 0;
    bool first = true;
    for (const char* colour : colours) {
        int left = share + (first ? 25 % static_cast<int>(colours.size()) : 0);
        first = false;
        for (std::size_t id = 0; id < cards.size() && left > 0; ++id) {
            const Value& row = cards[id];
            if (!row.is_array() || row.size() < 16 || row[1] != colour || row[2] != "monster") continue;
            if (NumberText::value_to_int(row[15]) < 0) continue;
            const int take = std::min(left, 3);
            counts[id] = take;
            left -= take;
            total += take;
        }
    }
    return Value::array({total == 25 ? jewel : -1, counts, name});
}

void prepare_record() {
    Value record = shot::gallery_record("kolvex-shot-battle-tab");
    record["archive"] = shot::beaten_archive(10);
    record["money"] = 1200;
    record["apple"] = 35;
    record["rate"] = 1530;
    Value decks = record["deck"];
    decks[0] = deck_of(2, {"red", "blue"}, "AKA AO");
    decks[3] = deck_of(0, {"yellow"}, "KIIRO");
    decks[9] = deck_of(3, {"green", "purple"}, "MIDORI");
    decks[5] = Value::array({-1, decks[0][1], "NO JEWEL"});
    record["deck"] = decks;
    record["deck_number"] = 3;
    record["win_cpu"] = Value::array({5, 3, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    record["tumemasu"] = Value::array({1, "puzzle"});
    S_d::write_record(record);
}

// `tap_x`, `tap_y`: a tap at frame 50 (after the home has shown), or none when negative.
shot::GalleryScene tab_scene(const char* page, double tap_x = -1, double tap_y = -1) {
    return [page, tap_x, tap_y](platform::Application& app) {
        shot::setup_toolkit_world(app);
        prepare_record();
        S_d::battling_battle_mode(page);
        if (tap_x >= 0) app.tap(tap_x, tap_y, 50);
        app.start([](platform::Application&) {
            auto root = std::make_shared<platform::Sprite>();
            auto title = std::make_shared<Title>();
            root->add_child(title);
            title->start();
            return root;
        });
    };
}

const shot::GalleryEntry online_entry("battle_tab", tab_scene("online"));
const shot::GalleryEntry cpu_entry("battle_tab_cpu", tab_scene("cpu"));
// The current deck's tile on the online page, and opponent 1 on the CPU page.
const shot::GalleryEntry decks_entry("battle_tab_decks", tab_scene("online", 240, 528));
const shot::GalleryEntry level_entry("battle_tab_level", tab_scene("cpu", 189, 170));

}  // namespace
