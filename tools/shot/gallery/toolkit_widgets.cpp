// Gallery scene "toolkit_widgets": a window with buttons (plain, two-line, dark), the menu tabs
// (one highlighted), labels in their presets, digit strips in every colour, glyph names with the
// fallback glyph, a slash counter and a pixel caption.
#include <memory>

#include "platform/display/Quad.h"
#include "tools/shot/Gallery.h"
#include "tools/shot/gallery/toolkit_world.h"
#include "utls/Big_number.h"
#include "utls/Center_number.h"
#include "utls/Menu_button.h"
#include "utls/Mozi.h"
#include "utls/New_Sprite.h"
#include "utls/New_button.h"
#include "utls/New_label.h"
#include "utls/New_window.h"
#include "utls/Pixels.h"
#include "utls/Right_number.h"
#include "utls/Slash_number.h"

namespace {

using namespace kolvex;

// Children are drawn in the order they are added, so the backdrop comes first and covers the whole
// 480 by 800 stage. All positions are fixed, and nothing here runs after the scene is built.
std::shared_ptr<New_Sprite> build() {
    auto scene = std::make_shared<New_Sprite>();
    auto back = std::make_shared<platform::Quad>(480, 800, 0x182028);
    scene->add_child(back);

    auto win = std::make_shared<New_window>(500, 300);
    win->name = "dialog";
    win->set_position(240, 150);
    scene->add_child(win);
    // add_child only puts the window on the display list. window_A is a separate list, as are
    // button_A and menu_button_A below, and each has to be filled by hand.
    scene->window_A.push_back(win);

    // The second key is the button's second line; an empty one leaves a button with a single line.
    const char* labels[][2] = {{"w_ok", ""}, {"w_save", "w_clear"}, {"w_with_gold", "w_buy"}};
    for (int i = 0; i < 3; ++i) {
        auto b = std::make_shared<New_button>(labels[i][0], "asset_manager_1", labels[i][1]);
        b->name = std::string("button_") + std::to_string(i);
        b->set_position(120 + 120.0 * i, 100);
        scene->add_child(b);
        scene->button_A.push_back(b);
    }
    // Neither this button nor the next is entered in button_A; they are only drawn.
    auto dark = std::make_shared<New_button>("w_gem_sentaku");
    dark->to_dark();
    dark->set_position(180, 205);
    scene->add_child(dark);
    auto toggle = std::make_shared<New_button>("w_change_ari");
    toggle->set_position(300, 205);
    scene->add_child(toggle);

    const char* tabs[] = {"battle", "deck_make", "shop", "option"};
    for (int i = 0; i < 4; ++i) {
        auto t = std::make_shared<Menu_button>(tabs[i]);
        // Centres at 60, 180, 300 and 420 give each tab an equal 120 px share of the 480 px width.
        t->set_position(60 + 120.0 * i, 745);
        if (i == 0) t->change(true);
        scene->add_child(t);
        scene->menu_button_A.push_back(t);
    }

    // The last argument picks the preset, and the three labels go through 0, 1 and 2.
    auto l0 = std::make_shared<New_label>("Ver 1.0  ID: 7QWE9K", "yasashisa", 17, 0);
    l0->set_position(20, 320);
    scene->add_child(l0);
    auto l1 = std::make_shared<New_label>("ランキング\n1位 たろう", "yasashisa", 20, 1);
    l1->set_position(20, 350);
    scene->add_child(l1);
    auto l2 = std::make_shared<New_label>("勝利！", "yasashisa", 20, 2);
    l2->set_position(260, 350);
    scene->add_child(l2);

    const char* colours[] = {"white", "green", "blue", "red"};
    // One row per colour, 40 px apart from y 470. The right-aligned numbers run 1200, 1211, 1222,
    // 1233, the centred ones 7, 8, 9 and then -5, so that the last row also shows the minus sign,
    // and the big ones 10 to 13.
    for (int i = 0; i < 4; ++i) {
        auto r = std::make_shared<Right_number>(1234, "asset_manager_1");
        r->set_number(1200 + i * 11, colours[i]);
        r->set_position(150, 470 + 40.0 * i);
        scene->add_child(r);
        auto c = std::make_shared<Center_number>(0, "asset_manager_2");
        c->set_number(i == 3 ? -5 : 7 + i, colours[i], false);
        c->set_scale(0.6);
        c->set_position(230, 470 + 40.0 * i);
        scene->add_child(c);
        auto big = std::make_shared<Big_number>(10 + i, colours[i]);
        big->set_position(330, 470 + 40.0 * i);
        big->set_scale(0.7);
        scene->add_child(big);
    }
    auto slash = std::make_shared<Slash_number>("asset_manager_1");
    slash->set_number(3, 10);
    slash->set_scale(0.6);
    slash->set_position(420, 480);
    scene->add_child(slash);

    auto name = std::make_shared<Mozi>("Kolvex 2026", 1, true);
    name->setting(240, 650, 1, 1);
    scene->add_child(name);
    // The escaped bytes are one UTF-8 character that lies outside the capitals and digits of the
    // glyph set, so it has to be drawn with the fallback.
    auto fallback = std::make_shared<Mozi>("VS \xe5\x90\x8d?", 1, true, "black_");
    fallback->setting(240, 685, 1, 1);
    auto plate = std::make_shared<platform::Quad>(200, 30, 0xE0E0E0);
    plate->set_position(140, 670);
    // The plate goes in before the text, or it would cover it. It spans y 670 to 700, with the
    // dark glyphs centred on 685.
    scene->add_child(plate);
    scene->add_child(fallback);

    auto caption = std::make_shared<Pixels>(false, "now connecting");
    caption->set_position(300, 620);
    caption->add();
    scene->add_child(caption);
    return scene;
}

// The world comes first, because the widgets look up their textures in the stores it fills.
const kolvex::shot::GalleryEntry entry("toolkit_widgets", [](kolvex::platform::Application& app) {
    kolvex::shot::setup_toolkit_world(app);
    app.start([](kolvex::platform::Application&) { return build(); });
});

}  // namespace
