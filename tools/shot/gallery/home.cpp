// Gallery scenes of the home hub: "home" (the battle tab of a returning player, the menu bar),
// "home_first_visit" (a first run: the battle tab's tutorial prompt over the tab) and
// "home_deck_first_visit" (the deck editor's first-visit window), and "home_deck", "home_shop",
// "home_option": the home with that tab tapped on frame 2 (the switch is over after 45 frames).
#include <filesystem>
#include <memory>
#include <string>

#include "core/S_d.h"
#include "core/Save_record.h"
#include "platform/display/Sprite.h"
#include "platform/store/KeyValueStore.h"
#include "scenes/Decking.h"
#include "scenes/Title.h"
#include "tools/shot/Gallery.h"
#include "tools/shot/gallery/gallery_record.h"
#include "tools/shot/gallery/toolkit_world.h"

namespace {
using namespace kolvex;

// A fresh save record in a store of its own, never the player's: every first-visit slot done
// except `due` (-1: none).
void prepare_record(int due) {
    Value record = shot::gallery_record("kolvex-shot-home-" + std::to_string(due + 1));
    record["archive"] = shot::beaten_archive(due);
    record["money"] = 1200;
    S_d::write_record(record);
}

// `tab_x` > 0: the tab at that x of the menu bar is tapped on frame 2 (shoot 50 frames or more).
shot::GalleryScene home_scene(int due, double tab_x = 0) {
    return [due, tab_x](platform::Application& app) {
        shot::setup_toolkit_world(app);
        prepare_record(due);
        if (tab_x > 0) app.tap(tab_x, 750, 2);
        app.start([](platform::Application&) {
            auto root = std::make_shared<platform::Sprite>();
            auto title = std::make_shared<Title>();
            root->add_child(title);
            title->start();
            return root;
        });
    };
}

shot::GalleryScene deck_first_visit() {
    return [](platform::Application& app) {
        shot::setup_toolkit_world(app);
        prepare_record(4);
        app.start([](platform::Application&) {
            auto root = std::make_shared<platform::Sprite>();
            root->add_child(std::make_shared<Decking>());
            return root;
        });
    };
}

const shot::GalleryEntry home_entry("home", home_scene(-1));
const shot::GalleryEntry deck_tab_entry("home_deck", home_scene(-1, 190));
const shot::GalleryEntry shop_tab_entry("home_shop", home_scene(-1, 290));
const shot::GalleryEntry option_tab_entry("home_option", home_scene(-1, 390));
const shot::GalleryEntry first_visit_entry("home_first_visit", home_scene(3));
const shot::GalleryEntry deck_entry("home_deck_first_visit", deck_first_visit());

}  // namespace
