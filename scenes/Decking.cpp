/*
 * Sets the deck editor up and shows the deck that model.now_deck names. The constructor loads the
 * card tables and the save record into the model, builds the panes, windows and cells, and then
 * has make_deck fill them, so the views exist before anything is drawn into them. make_deck runs
 * again when another deck is picked from the deck list. Tweens run on the shared clock, and the
 * destructor clears that clock of entries aimed at this object.
 */
#include "scenes/Decking.h"

#include "core/NumberText.h"
#include "core/S_d.h"
#include "platform/clock/Juggler.h"
#include "platform/display/AssetStore.h"
#include "platform/log/Log.h"
#include "scenes/Decking_tile.h"
#include "utls/Mozi.h"
#include "utls/New_window.h"
#include "utls/Right_number.h"
#include "utls/Toolkit.h"
#include "utls/card_rules.h"

namespace kolvex {
namespace {

constexpr double tutorial_backdrop_delay = 0.5;
constexpr double tutorial_backdrop_fade = 0.5;
constexpr double tutorial_backdrop_alpha = 0.7;
constexpr double tutorial_open_delay = 1.0;
constexpr double tutorial_open = 0.4;

}  // namespace

Decking::Decking()
    : model(Decking_model::from_tables(S_d::card_data_sort(), S_d::card_data_number(), S_d::gem_data())) {
    name = "Decking";
    const Value archive = S_d::load_data("archive");
    // A missing or short archive counts as 1, so it opens no tutorial.
    first_come = archive.is_array() && archive.size() > 4 ? NumberText::value_to_int(archive[4]) : 1;
    init();
    if (first_come == 0) open_tutorial();
}

Decking::~Decking() { Toolkit::clock().remove_by_target(this); }

// A negative or out-of-range index gives the "w_nasi" picture instead of reading past the table.
std::string Decking::gem_key(int gem) {
    const Value& gems = S_d::gem_data();
    if (gem < 0 || !gems.is_array() || static_cast<std::size_t>(gem) >= gems.size()) return "w_nasi";
    return card_rules::cell_text(gems[static_cast<std::size_t>(gem)], 1);
}

std::shared_ptr<platform::Image> Decking::picture(const std::string& key, double x, double y, double scale,
                                                  bool centred) {
    platform::AssetStore* store = Toolkit::store("asset_manager_1");
    auto image = std::make_shared<platform::Image>(store ? store->texture(key) : nullptr);
    image->name = key;
    if (centred) image->set_center();
    image->setting(x, y, scale);
    image->touchable = false;
    return image;
}

void Decking::init() {
    for (const std::string& note :
         model.load(S_d::load_data("deck"), S_d::load_data("deck_number"), S_d::load_data("card"),
                    S_d::load_data("show_all")))
        platform::Log::warning("deck editor", "save record: " + note);
    make_sprite();
    window_sprite = std::make_shared<New_Sprite>();
    window_sprite->name = "window_sprite";
    add_child(window_sprite);
    sprite_A.push_back(window_sprite);
    make_window();

    // Each pane gets sixteen cells in four columns, the most it can need, since the two page sizes
    // add up to 16. Cells are 240 x 280 at half scale, so the steps are 120 and 140: cell 5 sits
    // at (130, 141).
    for (int i = 0; i < 16; ++i) {
        for (bool up : {true, false}) {
            auto cell = std::make_shared<deck_editor::Card_each>(up, i);
            cell->set_scale(0.5);
            cell->set_position(10 + 120 * (i % 4), 1 + 140 * (i / 4));
            // The listener takes a plain pointer; a shared one would make the cell keep itself
            // alive.
            deck_editor::Card_each* raw = cell.get();
            cell->add_touch_listener([this, raw](platform::TouchEvent& e) { card_event(e, raw); });
            (up ? card_A : book_A).push_back(cell);
        }
    }
    move_card = std::make_shared<deck_editor::Card_each>(true);
    move_card->name = "move_card";
    move_card->set_scale(0.5);
    move_card->visible = false;
    move_card->touchable = false;
    add_child(move_card);

    make_deck();

    up_sprite->add_touch_listener([this](platform::TouchEvent& e) { touch_event(e, true); });
    down_sprite->add_touch_listener([this](platform::TouchEvent& e) { touch_event(e, false); });
}

// The model is loaded first because both scans below read its counts. down_first stays 0 when all
// cards are shown; otherwise it is the first position with sort_card above 0. Deck counts of 0, 0,
// 3 put up_first at 2, and a deck without cards leaves it at 0.
void Decking::make_deck() {
    up_first = 0;
    down_first = 0;
    model.make_deck();
    make_mana_curve();
    name_image->reset(Decking_model::stored_name(S_d::load_data("deck"), model.now_deck));
    down_first = 0;
    if (!model.show_all) {
        for (int p = 0; p < model.positions(); ++p)
            if (model.sort_card[static_cast<std::size_t>(p)] > 0) {
                down_first = p;
                break;
            }
    }
    for (int p = 0; p < model.positions(); ++p)
        if (model.deck_maisu_A[static_cast<std::size_t>(p)] > 0) {
            up_first = p;
            break;
        }
    card_count();
    model.color_count(true);
    make_now_gem();
    for (int a = 0; a < 4; ++a) add_down(a);
    for (int a = 0; a < 4; ++a) add_up(a);
}

void Decking::make_now_gem() {
    if (auto plate = s_image("now_gem")) {
        platform::AssetStore* store = Toolkit::store("asset_manager_1");
        plate->set_texture(store ? store->texture(gem_key(model.now_gem)) : nullptr);
        // The pivot is set again because the new picture may have another size.
        plate->set_center();
    }
}

void Decking::card_count() { card_type_text->set_number(model.card_count()); }

void Decking::open_tutorial() {
    platform::Juggler& clock = Toolkit::clock();
    black_back->set_position(-3, -3);
    black_back->alpha = 0;
    add_child(black_back);
    auto page = s_window("tutorial");
    if (!page) return;
    page->scale_y = 0;
    add_child(page);
    // The backdrop darkens from 0.5 s to 1.0 s, and the page starts to unfold as that ends.
    clock.tween(black_back.get(), tutorial_backdrop_fade)
        .delay(tutorial_backdrop_delay)
        .animate(black_back->alpha, tutorial_backdrop_alpha);
    clock.tween(page.get(), tutorial_open, platform::Transitions::ease_out)
        .delay(tutorial_open_delay)
        .animate(page->scale_y, 1)
        .on_complete([] { S_d::exe(false); });
}

}  // namespace kolvex
