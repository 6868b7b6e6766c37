// Gallery scenes of the card view. "toolkit_cards": the first cards of the table (every colour and
// type of the samples) as compact cards face up, hand cards with live digits and a glow, and cards
// face down and turning. "toolkit_card_large": a large card drawn from a state override.
// "toolkit_card_detail": the detail view outside battle with its related card's second panel.
#include <algorithm>
#include <memory>

#include "core/S_d.h"
#include "platform/display/Quad.h"
#include "tools/shot/Gallery.h"
#include "tools/shot/gallery/toolkit_world.h"
#include "utls/Card.h"
#include "utls/New_Sprite.h"

namespace {

using namespace kolvex;

std::shared_ptr<New_Sprite> grid() {
    auto scene = std::make_shared<New_Sprite>();
    scene->add_child(std::make_shared<platform::Quad>(480, 800, 0x20242C));
    // One card of each colour and type that the table holds: monsters and spells of the six
    // colours, then the first "skill" card.
    std::vector<int> shown;
    const Value& cards = S_d::card_data();
    for (const char* type : {"monster", "spell", "skill"}) {
        for (const char* colour : {"yellow", "blue", "red", "green", "purple", "grey"}) {
            for (std::size_t id = 0; id < cards.size(); ++id) {
                if (card_rules::cell_text(cards[id], 2) == type && card_rules::cell_text(cards[id], 1) == colour) {
                    shown.push_back(static_cast<int>(id));
                    break;
                }
            }
            if (std::string(type) == "skill" && !shown.empty() && card_rules::cell_text(cards[static_cast<std::size_t>(shown.back())], 2) == "skill")
                break;
        }
    }
    if (shown.size() > 15) shown.resize(15);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        auto c = std::make_shared<Card>(shown[i], 0);
        c->set_scale(0.45);
        c->set_position(50 + 95.0 * static_cast<double>(i % 5), 65 + 125.0 * static_cast<double>(i / 5));
        scene->add_child(c);
    }
    const int n = static_cast<int>(shown.size());
    for (int i = 0; i < 2; ++i) {
        auto c = std::make_shared<Card>(i, 0, true);
        c->set_scale(0.45);
        c->set_position(145 + 95.0 * i, 660);
        scene->add_child(c);
    }
    // A face-down card half way through its flip.
    auto turning = std::make_shared<Card>(0, 0, true);
    turning->set_scale(0.45);
    turning->set_position(335, 660);
    turning->skew_y = 0.6;
    turning->spin();
    scene->add_child(turning);
    // Hand cards: live digits, one cheaper (green), one with a glow.
    for (int i = 0; i < std::min(n, 4); ++i) {
        auto c = std::make_shared<Card>(shown[static_cast<std::size_t>(i)], 1);
        c->set_scale(0.5);
        c->set_position(60 + 100.0 * i, 480);
        if (i == 1) {
            c->cost_change = {51};
            c->buff_A.push_back(Value::array({false, 1, -1}));
            c->change_status();
        }
        if (i == 2) c->start(0x00FF00);
        scene->add_child(c);
    }
    return scene;
}

std::shared_ptr<New_Sprite> large() {
    auto scene = std::make_shared<New_Sprite>();
    scene->add_child(std::make_shared<platform::Quad>(480, 800, 0x20242C));
    const Value state = Value::parse(R"([[1, "green"], [1, 2, 30], true, [5, "green"], [2, "red"]])");
    auto big = std::make_shared<Card>(0, 2, false, 0, state);
    big->set_scale(1.6);
    big->set_position(240, 400);
    scene->add_child(big);
    return scene;
}

std::shared_ptr<New_Sprite> detail_view() {
    auto scene = std::make_shared<New_Sprite>();
    scene->add_child(std::make_shared<platform::Quad>(480, 800, 0x20242C));
    // Detail view outside battle: the first card with a related card, shifted 94 px left.
    int with_related = -1;
    const Value& cards = S_d::card_data();
    for (std::size_t i = 0; i < cards.size() && with_related < 0; ++i)
        if (!card_rules::cell_int_list(cards[i], 13).empty() && card_rules::cell_int_list(cards[i], 13)[0] != 0)
            with_related = static_cast<int>(i);
    auto detail = std::make_shared<Card>(with_related < 0 ? 1 : with_related, 2);
    detail->set_samune_for_not_battle();
    detail->set_position(240 - 94, 400);
    scene->add_child(detail);
    return scene;
}

const kolvex::shot::GalleryEntry cards_entry("toolkit_cards", [](kolvex::platform::Application& app) {
    kolvex::shot::setup_toolkit_world(app);
    app.start([](kolvex::platform::Application&) { return grid(); });
});

const kolvex::shot::GalleryEntry detail_entry("toolkit_card_detail", [](kolvex::platform::Application& app) {
    kolvex::shot::setup_toolkit_world(app);
    app.start([](kolvex::platform::Application&) { return detail_view(); });
});

const kolvex::shot::GalleryEntry large_entry("toolkit_card_large", [](kolvex::platform::Application& app) {
    kolvex::shot::setup_toolkit_world(app);
    app.start([](kolvex::platform::Application&) { return large(); });
});

}  // namespace
