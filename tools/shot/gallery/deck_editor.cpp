// Gallery scenes of the deck editor, opened from home by a tap on its tab on frame 2 (the switch
// is over after 45 frames): "deck_editor" for a collector who owns two copies of every card and
// keeps three decks (the first one complete), and "deck_editor_tutorial" for a first visit.
// Windows, pages and the border are reached with --tap and --drag, e.g. the Jewel list with
// --tap 123,30@60, the deck list with --tap 223,30@60, the filter with --tap 423,30@60 and a page
// turn of the collection with --drag 400,520,150,520@60 (shoot a few frames after its end).
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/S_d.h"
#include "core/Save_record.h"
#include "platform/display/Sprite.h"
#include "platform/store/KeyValueStore.h"
#include "scenes/Title.h"
#include "tools/shot/Gallery.h"
#include "tools/shot/gallery/gallery_record.h"
#include "tools/shot/gallery/toolkit_world.h"
#include "utls/card_rules.h"

namespace {
using namespace kolvex;

// Copies by card id of the listed cards of one colour (plus grey), two each, up to `cards`.
Value colour_deck(const std::string& colour, int cards) {
    const Value& rows = S_d::card_data();
    Value counts = Value::array();
    int total = 0;
    for (std::size_t id = 0; id < rows.size(); ++id) {
        const std::string c = card_rules::cell_text(rows[id], 1);
        const bool take = total < cards && card_rules::cell_int(rows[id], 15) >= 0 &&
                          card_rules::cell_int(rows[id], 5) == 0 && (c == colour || c == "grey");
        counts.push_back(take ? 2 : 0);
        if (take) total += 2;
    }
    return counts;
}

void prepare_collector(bool first_visit) {
    const int cards = static_cast<int>(S_d::card_data().size());
    Value record = shot::gallery_record(first_visit ? "kolvex-shot-deck-first" : "kolvex-shot-deck");
    Value owned = Value::array();
    for (int id = 0; id < cards; ++id) owned.push_back(card_rules::cell_int(S_d::card_data()[static_cast<std::size_t>(id)], 15) >= 0 ? 2 : 0);
    record["card"] = owned;
    record["show_all"] = false;
    record["deck"][2] = Value::array({1, colour_deck("blue", 14), "みず"});
    record["deck"][9] = Value::array({-1, colour_deck("green", 8), ""});
    Value archive = Value::array();
    for (int i = 0; i < 35; ++i) archive.push_back(first_visit && i == 4 ? 0 : 1);
    record["archive"] = archive;
    S_d::write_record(record);
}

// A held touch: x, y, the frame it starts and how many frames it is held.
struct Hold {
    double x, y;
    long long frame;
    int frames;
};

shot::GalleryScene deck_editor(bool first_visit, std::vector<Hold> holds = {}) {
    return [first_visit, holds](platform::Application& app) {
        shot::setup_toolkit_world(app);
        prepare_collector(first_visit);
        app.tap(190, 750, 2);
        for (const Hold& h : holds) app.drag(h.x, h.y, h.x, h.y, h.frame, h.frames);
        app.start([](platform::Application&) {
            auto root = std::make_shared<platform::Sprite>();
            auto title = std::make_shared<Title>();
            root->add_child(title);
            title->start();
            return root;
        });
    };
}

const shot::GalleryEntry editor_entry("deck_editor", deck_editor(false));
const shot::GalleryEntry tutorial_entry("deck_editor_tutorial", deck_editor(true));
// Held touches: the enlarged card of the second collection cell, the Jewel detail of ruby (after
// the Jewel list opened on frame 60 by --tap 123,30@60) and the reset confirmation.
const shot::GalleryEntry preview_entry("deck_editor_preview", deck_editor(false, {{180, 490, 60, 80}}));
const shot::GalleryEntry detail_entry("deck_editor_gem_detail", deck_editor(false, {{378, 410, 100, 60}}));
const shot::GalleryEntry confirm_entry("deck_editor_confirm", deck_editor(false, {{323, 30, 60, 25}}));
// The name window of slot 3 ("みず"), after the deck list opened on frame 60 (--tap 223,30@60).
const shot::GalleryEntry name_entry("deck_editor_name", deck_editor(false, {{148, 367, 100, 60}}));

}  // namespace
