/*
 * Draws one cell of the shop's card list from a catalogue position. make_card looks up the card
 * number, clears the cell and builds the plate, card and prices again; to_black repeats that build
 * and then lays a shade and a caption on top, so it relies on an earlier make_card call to have
 * set `position`.
 */
#include "scenes/Shop_card_each.h"

#include <algorithm>

#include "core/NumberText.h"
#include "core/S_d.h"
#include "platform/display/AssetStore.h"
#include "platform/display/Quad.h"
#include "scenes/Shop_picture.h"
#include "scenes/Shop_rules.h"
#include "utls/Card.h"
#include "utls/Toolkit.h"

namespace kolvex::shop {
namespace {

constexpr double kCellWidth = 112, kCellHeight = 156;

}  // namespace

Card_each::Card_each(int cell) : set_number(cell) {
    c_number = std::make_shared<Center_number>(0, "asset_manager_2", -7);
    c_number_1 = std::make_shared<Center_number>(0, "asset_manager_2", -7);
}

void Card_each::make_card(int at) {
    position = at;
    const Value& ids = S_d::card_data_number();
    // A position outside the list gives card number 0.
    card_number = at >= 0 && static_cast<std::size_t>(at) < ids.size() ? NumberText::value_to_int(ids[static_cast<std::size_t>(at)]) : 0;
    remove_children(true);
    auto plate = std::make_shared<platform::Quad>(kCellWidth, kCellHeight, platform::colors::white);
    plate->x = -kCellWidth / 2;
    plate->y = -kCellHeight / 2;
    plate->alpha = 0.01;
    add_child(plate);
    card = std::make_shared<Card>(card_number, 0, false, 0);
    card->set_scale(0.5);
    card->set_position(0, -8);
    card->touchable = false;
    add_child(card);
    const Value& table = S_d::card_data();
    // A number past the table gives an empty row, which still goes to the price rules.
    const Value row = static_cast<std::size_t>(card_number) < table.size() ? table[static_cast<std::size_t>(card_number)] : Value();
    picture(*this, "maisu_back", -28, 66, 0.65, "asset_manager_1");
    picture(*this, "maisu_back", 28, 66, 0.65, "asset_manager_1");
    picture(*this, "icon_money", -44, 66, 0.35, "asset_manager_1");
    picture(*this, "icon_apple", 12, 66, 0.35, "asset_manager_1");
    c_number_1->set_number(shop_rules::gold_price(row), "white", false);
    c_number_1->set_position(-20, 66);
    c_number_1->set_scale(0.4);
    c_number->set_number(shop_rules::crystal_price(row), "white", false);
    c_number->set_position(36, 66);
    c_number->set_scale(0.4);
    add_child(c_number_1);
    add_child(c_number);
}

void Card_each::to_black(int kind) {
    // Building afresh removes the shade and caption of an earlier call, so they do not pile up.
    make_card(position);
    auto shade = picture(*this, "card_white", 0, -8, 0.5, "asset_manager_2");
    shade->color = platform::colors::black;
    shade->alpha = 0.5;
    const std::string word = kind == 0 ? "w_already_have" : "w_ringo_short";
    platform::AssetStore* cards = Toolkit::store("asset_manager_2");
    // Placed at scale 1 so that its width can be measured: a caption 250 wide gets 100 / 250 =
    // 0.4, and one 120 wide would get 0.83 and is held to 0.5.
    auto caption = picture(*this, word, 0, -8, 1, cards && cards->has_texture(word) ? "asset_manager_2" : "asset_manager_1");
    // The caption fits across the half-size card.
    if (const double w = caption->width(); w > 0) caption->set_scale(std::min(0.5, 100 / w));
}

}  // namespace kolvex::shop
