/*
 * Draws one saved deck as a tile: the pictures share one batch, and the name is a separate text
 * child above it. The constructor creates the batch before calling make(), which clears and fills
 * it. make() can run again for another slot or mode and reloads the deck from the save data each
 * time, so it must be called again after the deck changes.
 */
#include "scenes/Deck_button.h"

#include "core/NumberText.h"
#include "core/S_d.h"
#include "platform/display/Image.h"
#include "scenes/Battling_art.h"
#include "scenes/Battling_rules.h"
#include "utls/Mozi.h"
#include "utls/Toolkit.h"

namespace kolvex {
namespace {

constexpr double scale = 0.8;
constexpr double band_alpha = 0.4;
constexpr double dark_alpha = 0.8;
constexpr int jewel_count = 5;

// A slot outside the saved list gives null, which make() draws as a tile without a Jewel or name.
Value saved_deck(int number) {
    const Value decks = Toolkit::load_data("deck");
    if (!decks.is_array() || number < 0 || static_cast<std::size_t>(number) >= decks.size()) return Value();
    return decks[static_cast<std::size_t>(number)];
}

// A band picture over the whole tile, turned half a turn when asked.
void add_band(platform::MeshBatch& batch, const std::string& key, platform::Color tint, double alpha, bool turned) {
    platform::Image band(battling::tex(key));
    band.color = tint;
    // The half turn maps (x, y) to (width - 0.8x, height - 0.8y), so the picture's top left corner
    // lands at the tile's bottom right.
    const platform::Matrix m = turned ? platform::Matrix{-scale, 0, 0, -scale, Deck_button::width, Deck_button::height}
                                      : platform::Matrix::scaling(scale, scale);
    batch.add_image(band, m, alpha);
}

}  // namespace

Deck_button::Deck_button(int slot, bool now_) {
    batch_ = std::make_shared<platform::MeshBatch>();
    add_child(batch_);
    pivot_x = width / 2;
    pivot_y = height / 2;
    make(slot, now_);
}

bool Deck_button::deck_check(int slot) { return battling::deck_check(saved_deck(slot)); }

void Deck_button::make(int slot, bool now_) {
    number = slot;
    now = now_;
    batch_->clear();
    // Clearing the batch does not touch the name, so the old text has to be removed or it would
    // stay under the new one.
    if (deck_name_) deck_name_->remove_from_parent(true);
    const Value deck = saved_deck(slot);
    complete = battling::deck_check(deck);

    // Later pictures cover earlier ones, so the order of the drawing calls below is the order of
    // the layers.
    batch_->add_texture(battling::tex("deck_back_2"), 0, 0, scale);
    const std::vector<std::string> colours =
        battling::color_count(deck.is_array() && deck.size() > 1 ? deck[1] : Value(), S_d::card_data());
    // Only the first two colours show, the second as the same band turned round; a deck with fewer
    // gets one band of another picture.
    if (colours.size() >= 2) {
        add_band(*batch_, "deck_back_color", battling::color_tint(colours[0]), band_alpha, false);
        add_band(*batch_, "deck_back_color", battling::color_tint(colours[1]), band_alpha, true);
    } else {
        add_band(*batch_, "deck_back_color_2", battling::color_tint(colours.empty() ? "" : colours[0]), band_alpha, false);
    }
    batch_->add_texture(battling::tex("deck_back"), 0, 0, scale);

    const int jewel = deck.is_array() && !deck.empty() ? NumberText::value_to_int(deck[0]) : -1;
    const Value& gems = S_d::gem_data();
    battling::add_centred(*batch_, "gem_back", 36, 40, 0.4);
    // The index is checked against both the fixed count and the table, and item 1 must be text, as
    // it is the picture's key. Any failure, including -1 for a missing deck, shows "w_nasi".
    if (jewel >= 0 && jewel < jewel_count && gems.is_array() && static_cast<std::size_t>(jewel) < gems.size() &&
        gems[static_cast<std::size_t>(jewel)].is_array() && gems[static_cast<std::size_t>(jewel)].size() > 1 &&
        gems[static_cast<std::size_t>(jewel)][1].is_string())
        battling::add_centred(*batch_, gems[static_cast<std::size_t>(jewel)][1].get<std::string>(), 36, 40, 0.35);
    else
        battling::add_centred(*batch_, "w_nasi", 36, 40, 0.4);

    const Value deck_number = Toolkit::load_data("deck_number");
    // The selected mark and the change mark share one spot, so a tile made with now set is never
    // marked as selected.
    selected = !now && deck_number.is_number() && NumberText::value_to_int(deck_number) == slot;
    if (selected) battling::add_centred(*batch_, "t_selected", 122, 62, 0.4);
    // Slots count from 0 and the pictures from 1, so slot 0 shows "t_number_1".
    battling::add_centred(*batch_, "t_number_" + std::to_string(slot + 1), Toolkit::english() ? 88 : 78, 16, 0.5);
    // Drawn here, the dark band dims the number and the selected mark, while the change mark and
    // the name stay bright above it.
    if (!complete) add_band(*batch_, "deck_back_color_2", platform::colors::black, dark_alpha, false);
    if (now) battling::add_centred(*batch_, "t_change_deck", 122, 62, 0.4);

    const std::string name = deck.is_array() && deck.size() > 2 && deck[2].is_string() ? deck[2].get<std::string>() : "";
    deck_name_ = std::make_shared<Mozi>(name);
    deck_name_->touchable = false;
    deck_name_->setting(70, 32, 0.5, 0.5);
    add_child(deck_name_);
    // An incomplete deck can be seen but not tapped; this is set on each make(), so a completed
    // deck responds again.
    touchable = complete;
}

}  // namespace kolvex
