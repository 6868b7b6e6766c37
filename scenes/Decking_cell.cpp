/*
 * Builds the parts of a card cell once and restacks them whenever its content changes. The
 * constructor attaches only the touch pad; the shade, the count plate and the number wait
 * unattached until to_white or to_black adds them. make_card empties the cell, adds a new card
 * view and ends in to_white, so a caller that wants the shaded look calls to_black afterwards.
 */
#include "scenes/Decking_cell.h"

#include "platform/display/AssetStore.h"
#include "utls/Card.h"
#include "utls/Center_number.h"
#include "utls/Slash_number.h"
#include "utls/Toolkit.h"

namespace kolvex::deck_editor {
namespace {

// The card's centre: halfway across the 240 wide cell and 4 above the middle of its 280 height.
constexpr double card_x = 120;
constexpr double card_y = 136;

std::shared_ptr<platform::Image> menu_picture(const std::string& key, const char* store_name = "asset_manager_1") {
    platform::AssetStore* store = Toolkit::store(store_name);
    auto image = std::make_shared<platform::Image>(store ? store->texture(key) : nullptr);
    image->name = key;
    image->touchable = false;
    return image;
}

}  // namespace

Card_each::Card_each(bool up, int set) : position(up ? "up" : "down"), set_number(set) {
    name = position;
    black = menu_picture("card_white", "asset_manager_2");  // the card face's own shape
    black->color = platform::colors::black;
    black->alpha = 0.5;
    black->set_center();
    black->setting(card_x, card_y);
    back = menu_picture("maisu_back");
    back->set_center();
    back->alpha = 0.9;
    back->setting(card_x + 58, card_y + 112, 0.6 * 2);
    c_number = std::make_shared<Center_number>(0, "asset_manager_1");
    c_number->set_position(card_x + 58, card_y + 112);
    c_number->set_scale(1);
    c_number->touchable = false;
    s_number = std::make_shared<Slash_number>("asset_manager_1", 25);
    s_number->set_position(card_x + 58, card_y + 112);
    s_number->set_scale(0.9);
    s_number->touchable = false;
    // The whole cell takes the touch: an invisible pad under the card.
    auto pad = std::make_shared<platform::Quad>(width, height, platform::colors::black);
    pad->alpha = 0.01;
    add_child(pad);
}

void Card_each::make_card(int num, int id, int bunshi, int bunbo) {
    clear();
    card_number = num;
    card = std::make_shared<Card>(id, 0);
    card->set_position(card_x, card_y);
    card->touchable = false;
    add_child(card);
    // Only a lower cell uses bunbo; an upper one shows the single count.
    if (position == "up") {
        c_number->set_number(bunshi, "white", false);
    } else {
        s_number->set_number(bunshi, bunbo);
    }
    to_white();
}

// The overlays are only detached and kept for the next card, while the card view itself is
// dropped. cant_add keeps its value until to_white or to_black sets it.
void Card_each::clear() {
    card_number = 999;
    if (card) card->remove_from_parent(true);
    card.reset();
    black->remove_from_parent();
    back->remove_from_parent();
    c_number->remove_from_parent();
    s_number->remove_from_parent();
}

void Card_each::to_white() {
    black->remove_from_parent();
    add_child(back);
    add_child(position == "up" ? std::static_pointer_cast<platform::DisplayObject>(c_number)
                               : std::static_pointer_cast<platform::DisplayObject>(s_number));
    cant_add = false;
}

// The plate and the number are added again after the shade so that they are drawn above it and the
// count stays readable.
void Card_each::to_black() {
    add_child(black);
    add_child(back);
    add_child(position == "up" ? std::static_pointer_cast<platform::DisplayObject>(c_number)
                               : std::static_pointer_cast<platform::DisplayObject>(s_number));
    cant_add = true;
}

}  // namespace kolvex::deck_editor
