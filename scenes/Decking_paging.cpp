// The panes' actions: fill, counts, rows, page counter, page turn and one copy moved.
#include "core/S_d.h"
#include "platform/clock/Juggler.h"
#include "scenes/Decking.h"
#include "scenes/Decking_pages.h"
#include "utls/Slash_number.h"
#include "utls/Toolkit.h"

namespace kolvex {
namespace {

constexpr double turn_seconds = 0.4;
constexpr double fly_to_cell = 0.2;
constexpr double fly_to_slot = 0.4;
constexpr double fly_away = 0.2;
constexpr double fall_away = 0.3;
constexpr double close_gap = 0.3;

// Four columns at a pitch of 120 by 140, in the coordinates of a pane's card layer: cell 6 is
// column 2, row 1, so it sits at (250, 141).
platform::Point cell_place(int i) { return {10.0 + 120 * (i % 4), 1.0 + 140 * (i / 4)}; }

}  // namespace

// Runs one action on the upper pane, chosen by `type`; the larger actions call back in for the
// smaller ones. `num` is the signed number of pages for type 4 and the index of a lower cell for
// type 5; the other types ignore it.
void Decking::add_up(int type, int num) {
    const int n = model.positions();
    const deck_pages::In_list in_deck = [this](int p) { return model.deck_maisu_A[static_cast<std::size_t>(p)] > 0; };
    const int page = up_page_size();
    platform::Juggler& clock = Toolkit::clock();
    switch (type) {
    case 0: {
        // The layer is emptied first because only cells that receive a card are added again; the
        // rest are cleared and stay off it.
        up_sprite_card_in->remove_children();
        const std::vector<int> held = deck_pages::fill(n, up_first, in_deck);
        for (int i = 0; i < deck_pages::cells; ++i) {
            auto& cell = card_A[static_cast<std::size_t>(i)];
            if (i < static_cast<int>(held.size())) {
                const int p = held[static_cast<std::size_t>(i)];
                cell->make_card(p, model.card(p).id, model.deck_maisu_A[static_cast<std::size_t>(p)]);
                cell->set_position(cell_place(i).x, cell_place(i).y);
                // An add sets a cell's alpha to 0 before fading it in, so a refill has to restore
                // it.
                cell->alpha = 1;
                up_sprite_card_in->add_child(cell);
            } else {
                cell->clear();
            }
        }
        break;
    }
    case 1:
        // Both totals are recounted from the per-position copies rather than adjusted. Type 5
        // depends on up_count being current when it asks for a slot.
        up_count = 0;
        model.deck_maisu = 0;
        for (int p = 0; p < n; ++p) {
            const int c = model.deck_maisu_A[static_cast<std::size_t>(p)];
            if (c > 0) ++up_count;
            model.deck_maisu += c;
        }
        deck_maisu_text->set_number(model.deck_maisu, Decking_model::deck_maisu_limit);
        break;
    case 2:
        // Cells below the border keep their cards and are merely hidden, which lets an add still
        // find a card that sits in a hidden row.
        for (int i = 0; i < deck_pages::cells; ++i) card_A[static_cast<std::size_t>(i)]->visible = i < page;
        break;
    case 3: {
        const deck_pages::Pair pair = deck_pages::counter(n, up_first, page, in_deck);
        up_A[0] = pair.current;
        up_A[1] = pair.count;
        up_page_text->set_number(pair.current, pair.count);
        break;
    }
    case 4:
        // The lambda borrows locals by reference; that works because turn_page calls it before
        // returning. Inside it up_first must change first, since the refill and the counter both
        // start from it.
        turn_page(*up_sprite, *up_sprite_card, border_position, num, [&] {
            up_first = deck_pages::turn(n, up_first, num, page, in_deck, deck_pages::first_of(n, in_deck));
            add_up(0);
            add_up(2);
            add_up(3);
        });
        break;
    case 5: {
        auto& from = book_A[static_cast<std::size_t>(num)];
        const int p = from->card_number;
        // An empty lower cell ends the action before the model, the input state or the moving card
        // is touched.
        if (p == deck_pages::empty) return;
        const auto i = static_cast<std::size_t>(p);
        const platform::Point start = global_to_local(from->local_to_global({0, 0}));
        // The upper cells' positions are copied before anything is refilled, because the slot
        // search and the test for a card already on the page both need the layout from before the
        // add.
        std::vector<int> held;
        for (const auto& cell : card_A) held.push_back(cell->card_number);
        const bool saved = model.add(p);
        make_mana_curve();
        from->make_card(p, model.card(p).id, model.book_maisu_A[i], model.sort_card[i]);
        // This recount has to come after model.add and before slot_for, which expects the number
        // of different cards including the new one.
        add_up(1);
        add_up(3);
        add_down(1);
        // Stays set until move_end clears it. Each path below therefore has to start exactly one
        // flight, fly_onto or rise_away, as their completion is what calls move_end.
        S_d::exe(true);
        if (saved) {
            S_d::sound_stock("save");
            commnet("t_saved");
            write_deck(true);
        }
        move_card->make_card(p, model.card(p).id, 0);
        move_card->set_position(start.x, start.y);
        move_card->visible = true;
        move_card->alpha = 1;
        add_child(move_card);
        auto fly_onto = [&](int slot, double seconds) {
            // The slot's place belongs to the card layer while the moving card is a child of this
            // scene, so the point goes through global coordinates.
            const platform::Point to = global_to_local(up_sprite_card_in->local_to_global(cell_place(slot)));
            clock.tween(move_card.get(), seconds, platform::Transitions::ease_in_out)
                .animate(move_card->x, to.x)
                .animate(move_card->y, to.y)
                .animate(move_card->alpha, 0.3)
                .on_complete([this] { move_end(); });
        };
        auto rise_away = [&] {
            clock.tween(move_card.get(), fly_away, platform::Transitions::ease_in_out)
                .animate(move_card->y, start.y - 100)
                .animate(move_card->alpha, 0)
                .on_complete([this] { move_end(); });
        };
        int j = -1;
        for (int c = 0; c < deck_pages::cells; ++c)
            if (held[static_cast<std::size_t>(c)] == p) j = c;
        // A card already among the 16 cells changes only its copy number, so nothing is refilled
        // or shifted. If its row is hidden there is no visible target, and the moving card rises
        // and fades instead.
        if (j >= 0) {
            card_A[static_cast<std::size_t>(j)]->make_card(p, model.card(p).id, model.deck_maisu_A[i]);
            if (j < page) {
                fly_onto(j, fly_to_cell);
            } else {
                rise_away();
            }
            return;
        }
        const int s = deck_pages::slot_for(p, held, up_count, page);
        if (s >= 0 && s < page) {
            // Slot 0 means the new card comes before everything on the page, or the page is empty.
            // The page must then begin at it, and the counter is redone because it is measured
            // from up_first.
            if (s == 0) {
                up_first = p;
                add_up(3);
            }
            add_up(0);
            fly_onto(s, fly_to_slot);
            // The cells already hold the new layout, and the animation starts from the old one.
            // With 3, 8, 12 shown and 5 added, the refill gives 3, 5, 8, 12; the 8, now in cell 2,
            // starts at place 1 and slides to its own.
            for (int c = 0; c < page; ++c) {
                auto& cell = card_A[static_cast<std::size_t>(c)];
                if (cell->card_number == p) {
                    // Hidden until the flight is nearly over: 0.3 s of delay and 0.1 s of fade end
                    // together with the 0.4 s of fly_to_slot.
                    cell->alpha = 0;
                    clock.tween(cell.get(), 0.1).delay(0.3).animate(cell->alpha, 1);
                } else if (cell->card_number != deck_pages::empty && cell->card_number > p && c > 0) {
                    const platform::Point own = cell_place(c);
                    const platform::Point back = cell_place(c - 1);
                    cell->set_position(back.x, back.y);
                    clock.tween(cell.get(), fly_to_slot, platform::Transitions::ease_in_out)
                        .animate(cell->x, own.x)
                        .animate(cell->y, own.y);
                }
            }
        } else {
            // A slot in a hidden row still refills the cells, so they match the deck when more
            // rows are shown. With -1 the card falls outside this page's cells and they stay as
            // they are.
            if (s >= 1) add_up(0);
            rise_away();
        }
        break;
    }
    default:
        break;
    }
}

// The lower pane's counterpart of add_up, with the same numbering except that type 1 shades the
// cells by whether another copy can be added. For type 5 `num` is the index of an upper cell,
// whose card loses one copy.
void Decking::add_down(int type, int num) {
    const int n = model.positions();
    const deck_pages::In_list listed = [this](int p) { return model.listed(p); };
    const int page = down_page_size();
    platform::Juggler& clock = Toolkit::clock();
    switch (type) {
    case 0: {
        down_sprite_card_in->remove_children();
        const std::vector<int> shown = deck_pages::fill(n, down_first, listed);
        for (int i = 0; i < deck_pages::cells; ++i) {
            auto& cell = book_A[static_cast<std::size_t>(i)];
            if (i < static_cast<int>(shown.size())) {
                const int p = shown[static_cast<std::size_t>(i)];
                cell->make_card(p, model.card(p).id, model.book_maisu_A[static_cast<std::size_t>(p)],
                                model.sort_card[static_cast<std::size_t>(p)]);
                cell->set_position(cell_place(i).x, cell_place(i).y);
                down_sprite_card_in->add_child(cell);
            } else {
                cell->clear();
            }
        }
        break;
    }
    case 1:
        for (const auto& cell : book_A) {
            // fill packs the entries to the front, so the first empty cell ends the scan.
            if (cell->card_number == deck_pages::empty) break;
            if (model.can_add(cell->card_number)) {
                cell->to_white();
            } else {
                cell->to_black();
            }
        }
        break;
    case 2:
        for (int i = 0; i < deck_pages::cells; ++i) book_A[static_cast<std::size_t>(i)]->visible = i < page;
        break;
    case 3: {
        const deck_pages::Pair pair = deck_pages::counter(n, down_first, page, listed);
        down_A[0] = pair.current;
        down_A[1] = pair.count;
        down_page_text->set_number(pair.current, pair.count);
        break;
    }
    case 4:
        turn_page(*down_sprite, *down_sprite_card, 4 - border_position, num, [&] {
            down_sprite_card_in->remove_children();
            // Turning back past the start lands on the first catalogue position with a rarity of 0
            // or more, whether or not the current list includes it. The refill then skips ahead to
            // the first listed entry, and the counter finds none before it, so this shows as page
            // 1.
            int start = 0;
            for (int p = 0; p < n; ++p)
                if (model.card(p).rarity >= 0) {
                    start = p;
                    break;
                }
            down_first = deck_pages::turn(n, down_first, num, page, listed, start);
            // Runs types 0 to 3 in order; the shading in type 1 and the counter in type 3 need the
            // new cards and the new down_first.
            for (int a = 0; a < 4; ++a) add_down(a);
        });
        break;
    case 5: {
        auto& from = card_A[static_cast<std::size_t>(num)];
        const int p = from->card_number;
        if (p == deck_pages::empty) return;
        const auto i = static_cast<std::size_t>(p);
        model.remove(p);
        make_mana_curve();
        // The card may be on another page of the collection, in which case no lower cell needs a
        // new number. A position fills at most one cell, so the search stops at the first match.
        for (const auto& cell : book_A)
            if (cell->card_number == p) {
                cell->make_card(p, model.card(p).id, model.book_maisu_A[i], model.sort_card[i]);
                break;
            }
        const platform::Point start = global_to_local(from->local_to_global({0, 0}));
        move_card->make_card(p, model.card(p).id, 0);
        move_card->set_position(start.x, start.y);
        move_card->visible = true;
        move_card->alpha = 1;
        add_child(move_card);
        clock.tween(move_card.get(), fall_away, platform::Transitions::ease_in_out)
            .animate(move_card->y, start.y + 100)
            .animate(move_card->alpha, 0)
            .on_complete([this] { move_end(); });
        add_up(1);
        add_up(3);
        add_down(1);
        S_d::exe(true);
        // With copies left the card keeps its cell and only the number changes. The code below
        // handles the last copy leaving the deck.
        if (model.deck_maisu_A[i] > 0) {
            from->make_card(p, model.card(p).id, model.deck_maisu_A[i]);
            return;
        }
        // The page began at the card that is now gone, so it must begin at the next one. This is
        // read before the refill, while cell 1 still holds the old neighbour; it is 999 if there
        // was none.
        if (num == 0) up_first = card_A[1]->card_number;
        // Comes from the counter run above, when up_first was still the old position, so it is the
        // number of the page being shown.
        const int page_before = up_A[0];
        add_up(0);
        // The page lost its only card but earlier pages exist. With 8 cards left and 4 to a page,
        // page_before is 3, and turning back from 999 counts four entries from the end to start at
        // the fifth. When the deck is empty up_first stays 999, and the next add takes slot 0.
        if (up_first == deck_pages::empty && page_before >= 2) {
            add_up(4, -1);
            return;
        }
        const int shown = up_page_size();
        // The cells from the gap onwards already hold their new cards, so each starts at the place
        // after its own and slides back. The last shown cell has no visible neighbour to come from
        // and enters from x 490, beyond the 480-wide stage.
        for (int c = num; c < shown; ++c) {
            auto& cell = card_A[static_cast<std::size_t>(c)];
            if (cell->card_number == deck_pages::empty) break;
            const platform::Point own = cell_place(c);
            const platform::Point from_place = c == shown - 1 ? platform::Point{490, own.y} : cell_place(c + 1);
            cell->set_position(from_place.x, from_place.y);
            clock.tween(cell.get(), close_gap, platform::Transitions::ease_in_out)
                .animate(cell->x, own.x)
                .animate(cell->y, own.y);
        }
        break;
    }
    default:
        break;
    }
}

// Slides a pane from its old page to the new one. The order matters: the old cards are drawn into
// a texture before `refill` replaces them, and the live layer is moved aside only afterwards.
// `rows` is the number of visible rows; at least one is used so that the texture never has zero
// height.
void Decking::turn_page(New_Sprite& pane, New_Sprite& card_layer, int rows, int pages,
                        const std::function<void()>& refill) {
    platform::Juggler& clock = Toolkit::clock();
    S_d::exe(true);
    // The old page's picture slides out while the refilled cells slide in.
    snapshot_texture = std::make_shared<platform::RenderTexture>(480, 140 * std::max(rows, 1));
    snapshot_texture->draw(card_layer, platform::Matrix{});
    snapshot = std::make_shared<platform::Image>(snapshot_texture->texture());
    snapshot->name = "snapshot";
    snapshot->touchable = false;
    snapshot->set_position(card_layer.x, card_layer.y);
    pane.add_child(snapshot);
    refill();
    // A forward turn gives a shift of -480: the new cards start at 480 and move to 0 while the
    // picture moves from 0 to -480. A backward turn mirrors this.
    const double shift = pages > 0 ? -480 : 480;
    card_layer.x = -shift;
    clock.tween(&card_layer, turn_seconds, platform::Transitions::ease_out).animate(card_layer.x, 0);
    clock.tween(snapshot.get(), turn_seconds, platform::Transitions::ease_out)
        .animate(snapshot->x, shift)
        .on_complete([this] { move_end(); });
}

// Common end of card flights and page turns, so it has to cope with there being no snapshot. It
// releases the picture before its texture and lifts the state set by S_d::exe(true).
void Decking::move_end() {
    if (snapshot) {
        snapshot->remove_from_parent(true);
        snapshot.reset();
        snapshot_texture.reset();
    }
    move_card->visible = false;
    S_d::exe(false);
}

}  // namespace kolvex
