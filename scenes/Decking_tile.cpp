/*
 * Draws one deck slot as a layered tile centred on its origin. The constructor builds the lasting
 * parts, a touch pad, a picture layer and a number, and make then fills them for a given slot.
 * Each make reads the slot afresh through a stored reference, so the model has to outlive the
 * tile, and a changed deck shows only after another make.
 */
#include "scenes/Decking_tile.h"

#include "platform/display/Quad.h"
#include "scenes/Decking.h"
#include "utls/Mozi.h"
#include "utls/Slash_number.h"
#include "utls/Toolkit.h"

namespace kolvex {
namespace {

platform::Color band_tint(const std::string& colour) {
    if (colour == "red") return 0xF06050;
    if (colour == "yellow") return 0xF0B030;
    if (colour == "blue") return 0x5050C0;
    if (colour == "green") return 0x30B030;
    if (colour == "purple") return 0xB020B0;
    return 0xA0A0A0;
}

}  // namespace

Deck_tile::Deck_tile(const Decking_model& decks) : decks_(decks) {
    // The tile takes touches on its whole face.
    auto pad = std::make_shared<platform::Quad>(tile_width, tile_height, platform::colors::black);
    pad->alpha = 0.01;
    pad->set_position(-tile_width / 2, -tile_height / 2);
    add_child(pad);
    batch = std::make_shared<New_Sprite>();
    // The pictures and the number ignore touches, leaving the pad beneath as the tile's one
    // target.
    batch->touchable = false;
    add_child(batch);
    number = std::make_shared<Slash_number>("asset_manager_1");
    number->set_position(52, 24);
    number->set_scale(0.4);
    number->touchable = false;
    add_child(number);
}

void Deck_tile::make(int s, bool sel, const std::string& stored_name) {
    slot = s;
    selected = sel;
    // Only the picture layer is emptied; the pad and the number stay in place, and the number is
    // simply set again.
    batch->remove_children(true);
    const Deck_slot& deck = decks_.sort_deck[static_cast<std::size_t>(s)];
    auto add = [&](const std::string& key, double x, double y, double scale) {
        auto image = Decking::picture(key, x, y, scale);
        batch->add_child(image);
        return image;
    };
    // The face pictures are stretched over the whole tile.
    auto face = [&](const std::string& key) {
        auto image = add(key, 0, 0, 1);
        image->set_width(tile_width);
        image->set_height(tile_height);
        return image;
    };
    face("deck_back_2");
    const std::vector<std::string> colours = decks_.color_count_of(deck.counts);
    // Two or more colours use a band picture that is drawn twice, the second turned by half a
    // circle about the tile's centre. Only the first two colours are shown; with none, a single
    // grey band is drawn.
    band = colours.size() >= 2 ? "deck_back_color" : "deck_back_color_2";
    auto first = face(band);
    first->color = colours.empty() ? 0xA0A0A0 : band_tint(colours[0]);
    first->alpha = 0.4;
    if (colours.size() >= 2) {
        auto second = face(band);
        second->rotation = 3.14159265358979;
        second->color = band_tint(colours[1]);
        second->alpha = 0.4;
    }
    face("deck_back");
    add("gem_back", -58, 8, 0.4);
    // A negative gem means none is set, and the "w_nasi" picture takes its place.
    add(deck.gem >= 0 ? Decking::gem_key(deck.gem) : "w_nasi", -58, 8, deck.gem >= 0 ? 0.35 : 0.4);
    if (!stored_name.empty()) {
        auto line = std::make_shared<Mozi>(stored_name);
        line->setting(-22, -30, 0.42, 0.42);
        line->touchable = false;
        batch->add_child(line);
    }
    // Slots count from 0 and the number pictures from 1, so slot 0 uses "t_number_1".
    add("t_number_" + std::to_string(s + 1), Toolkit::english() ? -58 : -68, -26, 0.5);
    if (sel) add("t_selected", 4, 0, 0.4);
    number->set_number(deck.total(), Decking_model::deck_maisu_limit);
}

}  // namespace kolvex
