// Battling: the deck areas of both pages and the deck chooser.
#include <algorithm>
#include <cmath>

#include "core/S_d.h"
#include "platform/clock/Juggler.h"
#include "scenes/Battling.h"
#include "scenes/Battling_art.h"
#include "scenes/Battling_layout.h"
#include "scenes/Battling_rules.h"
#include "scenes/Deck_button.h"
#include "scenes/Level_button.h"
#include "utls/New_window.h"
#include "utls/Toolkit.h"

namespace kolvex {
namespace {

using platform::Transitions;
namespace L = battling_layout;

// Seconds, shared by the scroll and both arrow fades in turn_deck_page.
constexpr double page_turn = 0.3;

}  // namespace

// Settles which deck the screen uses before any deck area is drawn. The number is saved only when
// the choice differs from the record, and deck_changed_ then makes make_window flash the notes.
void Battling::decide_deck() {
    const battling::Deck_choice choice = battling::choose_deck(S_d::load_data("deck"), S_d::load_data("deck_number"));
    deck_kosu = choice.deck_kosu;
    deck_changed_ = choice.changed;
    if (choice.changed) S_d::save_data({{"deck_number", choice.deck_number}});
    deck_number_ = choice.deck_number;
    no_deck = deck_kosu == 0;
}

// There are three cases. With no complete deck a placeholder picture is shown; with one, a tile
// that takes no touches; with two or more, a named tile that make_window gives a listener.
void Battling::deck_area(const std::shared_ptr<New_window>& page, const std::string& suffix, double y) {
    page->add_child(battling::picture("t_use_deck", L::page_cx, y - 56, 0.5));
    // Hidden until make_window flashes it, which it does only after an automatic deck change.
    auto note = battling::picture("t_enable_deck", L::page_cx, y - 80, 0.45);
    note->name = suffix + "_enable_deck";
    note->alpha = 0;
    note->touchable = false;
    image_A.push_back(note);
    page->add_child(note);
    if (deck_kosu == 0) {
        auto none = battling::picture("w_no_deck", L::page_cx, y, 0.7);
        none->name = suffix + "_no_deck";
        none->touchable = false;
        image_A.push_back(none);
        page->add_child(none);
        return;
    }
    auto tile = std::make_shared<Deck_button>(deck_number_, deck_kosu >= 2);
    tile->set_position(L::page_cx, y);
    if (deck_kosu >= 2) {
        // The name, such as "deck_change_cpu", must keep this form: make_window selects on the
        // prefix and choose_deck looks up both full names.
        tile->name = "deck_change_" + suffix;
        sprite_A.push_back(tile);
    } else {
        tile->touchable = false;
    }
    page->add_child(tile);
}

void Battling::make_deck_chooser() {
    auto win = std::make_shared<New_window>(L::chooser_size, L::chooser_size);
    win->name = "deck";
    win->set_position(240, 380);
    window_A.push_back(win);
    const double cx = win->width() / 2;
    win->add_child(battling::picture("b_deck_choose", cx, 32, 0.42));
    win->add_child(battling::picture("t_choose_deck", cx, 72, 0.45));
    auto panel = std::make_shared<New_window>(500, 460, "asset_manager_1", false, "scroll_back2_");
    panel->set_position(cx, L::container_y + L::container_h / 2);
    panel->touchable = false;
    win->add_child(panel);

    scroll_container = std::make_shared<platform::Sprite>();
    scroll_container->name = "scroll_container";
    scroll_container->set_position(L::container_x, L::container_y);
    win->add_child(scroll_container);
    // The pages lie side by side in the container, the second one page_scroll to the right, so
    // moving the container left by that amount brings it into place.
    for (int p = 0; p < 2; ++p) {
        pages_[p] = std::make_shared<platform::Sprite>();
        pages_[p]->x = p * L::page_scroll;
        scroll_container->add_child(pages_[p]);
    }
    for (int slot = 0; slot < battling::deck_slots; ++slot) {
        auto tile = std::make_shared<Deck_button>(slot, false);
        tile->name = "deck_button_" + std::to_string(slot);
        // Each page holds two columns of four. Slot 11 gives i = 3, which is column 1 of row 1 on
        // the second page.
        const int i = slot % 8;
        tile->set_position(Deck_button::width / 2 + (i % 2) * L::tile_across, Deck_button::height / 2 + 2 + (i / 2) * L::tile_down);
        pages_[slot / 8]->add_child(tile);
        deck_tiles.push_back(tile);
    }

    auto down = std::make_shared<Level_button>("w_mae", "lv_down");
    down->name = "deck_down";
    down->set_position(L::container_x - 24, L::container_y + L::container_h / 2);
    auto up = std::make_shared<Level_button>("w_tugi", "lv_up");
    up->name = "deck_up";
    // The second column ends at width + tile_across, so this arrow stands 24 outside the right
    // edge, as the other stands 24 outside the left.
    up->set_position(L::container_x + Deck_button::width + L::tile_across + 24, L::container_y + L::container_h / 2);
    button_A.push_back(down);
    button_A.push_back(up);
    win->add_child(down);
    win->add_child(up);

    // The page that holds the current deck shows first; its arrow towards itself is hidden.
    deck_page_ = deck_number_ >= 8 && deck_number_ < battling::deck_slots ? 2 : 1;
    scroll_container->x = L::container_x - (deck_page_ - 1) * L::page_scroll;
    pages_[0]->visible = deck_page_ == 1;
    pages_[1]->visible = deck_page_ == 2;
    auto hidden = deck_page_ == 1 ? down : up;
    hidden->alpha = 0;
    hidden->touchable = false;
}

void Battling::open_deck_chooser() {
    for (const auto& tile : deck_tiles) tile->make(tile->number, false);
    open_popup(s_window("deck"), true);
}

// Saves the new deck, then redraws the tile on both pages, since the hidden page is kept and not
// rebuilt. The lookup may find nothing, as these tiles exist only with two or more complete decks,
// which is also why make gets true here.
void Battling::choose_deck(int slot) {
    S_d::sound_stock("deck");
    S_d::save_data({{"deck_number", slot}});
    deck_number_ = slot;
    for (const char* n : {"deck_change_online", "deck_change_cpu"})
        if (auto tile = std::dynamic_pointer_cast<Deck_button>(s_sprite(n))) tile->make(slot, true);
    close_popup(s_window("deck"), false);
}

// Turns to page 1 or 2. On page 2 the left arrow appears and the right one leaves. Touches are
// switched at once, so the leaving arrow cannot be tapped while it fades.
void Battling::turn_deck_page(int page) {
    auto down = s_button("deck_down");
    auto up = s_button("deck_up");
    auto coming = page == 2 ? down : up;
    auto going = page == 2 ? up : down;
    going->touchable = false;
    coming->touchable = true;
    deck_page_ = page;
    // Both pages must be drawable during the slide; follow hides the one that ends up outside.
    pages_[0]->visible = pages_[1]->visible = true;
    platform::Juggler& clock = Toolkit::clock();
    auto follow = [this] {
        // Tiles fade as they leave the container's width; a page fully out is not drawn.
        for (const auto& p : pages_) {
            // The page's distance from its resting place. Alpha reaches 0 at a quarter of
            // page_scroll: if that were 400, a page 50 away would have alpha 0.5 and one 100 or
            // more away would be hidden.
            const double offset = p->x + scroll_container->x - L::container_x;
            p->alpha = std::clamp(1 - std::fabs(offset) / (L::page_scroll / 4), 0.0, 1.0);
            p->visible = p->alpha > 0;
        }
    };
    clock.tween(scroll_container.get(), page_turn)
        .animate(scroll_container->x, L::container_x - (page - 1) * L::page_scroll)
        .on_update(follow);
    clock.tween(going.get(), page_turn, Transitions::linear).animate(going->alpha, 0);
    // The fade lasts as long as the scroll, so the input lock is held until the page has arrived.
    clock.tween(coming.get(), page_turn, Transitions::linear).animate(coming->alpha, 1).on_complete([this] { release(); });
}

}  // namespace kolvex
