// Shopping: a card pack from the payment to the closing of the opened pack. Everything is paid,
// credited and saved in the step that starts the opening, before the first card moves.
#include "core/S_d.h"
#include "platform/clock/Juggler.h"
#include "platform/clock/Transitions.h"
#include "platform/display/ParticleSystem.h"
#include "scenes/Buy_button.h"
#include "scenes/Shop_purchase.h"
#include "scenes/Shopping.h"
#include "utls/Card.h"
#include "utls/New_button.h"
#include "utls/New_window.h"
#include "utls/Right_number.h"
#include "utls/Toolkit.h"

namespace kolvex {
namespace {

// Draws a pack, pays for it, deals its cards onto a three-column grid and clears them away again.
// buy_pack runs under the lock taken by the confirming tap and frees it when the OK button has
// faded in; from then on pack_touch passes finger positions to the cards. close_pack takes the
// shop back to its idle state. card_A owns the dealt cards in between and is emptied only at the
// end of the closing fade.
constexpr const char* ease_out = platform::Transitions::ease_out;

// Slots run left to right, then down: slot 5 is column 2, row 1, which gives x 380 and y 325.
double column_x(int slot) { return 100 + 140 * (slot % 3); }
double row_y(int slot) { return 150 + 175 * (slot / 3); }

}  // namespace

void Shopping::buy_pack() {
    platform::Juggler& clock = Toolkit::clock();
    const bool with_crystals = confirm_number == 1;
    const std::vector<int> counts = shop_rules::counts_from(S_d::load_data("card"), S_d::card_data().size());
    // The draw only picks cards; nothing is stored until the purchase accepts pack.box, so a
    // refused payment simply drops the draw.
    const shop_rules::Pack pack = shop_rules::draw_pack(S_d::card_data(), counts, S_d::resemara(), platform_random);
    const shop_purchase::Pack_result paid = shop_purchase::buy_pack(with_crystals, pack.box);
    if (!paid.paid) {
        // The button was greyed too late (the balance changed elsewhere): nothing is taken.
        evaluate_pack_buttons(true, true);
        close_confirm();
        return;
    }
    // The header shows money_paid and apple_paid while the pack is open, and close_pack redraws it
    // from the save. The pack buttons below are judged by paid.money and paid.apple instead.
    number_money->set_number(paid.money_paid);
    number_apple->set_number(paid.apple_paid);

    auto confirm = s_window("confirm");
    clock.tween(confirm.get(), 0.2, ease_out).animate(confirm->alpha, 0).on_complete([confirm] { confirm->remove_from_parent(); });
    auto dim = s_quad("black_back");
    clock.tween(dim.get(), 0.5).animate(dim->alpha, 0.9);

    for (int i = 0; i < static_cast<int>(pack.box.size()); ++i) {
        const int id = pack.box[static_cast<std::size_t>(i)];
        const int slot = shop_rules::deal_slot(pack.pattern, i);
        auto card = std::make_shared<Card>(id, 0, true, 0);
        card->set_scale(0.5);
        // The two gold entries are never marked as new, even if the draw lists them as fresh.
        card->add_new = id != shop_rules::kGoldSmall && id != shop_rules::kGoldBig &&
                        std::find(pack.fresh.begin(), pack.fresh.end(), id) != pack.fresh.end();
        card->shop_set(column_x(slot), row_y(slot), slot);
        card->set_position(shop_rules::deal_start_x(pack.pattern, i), row_y(slot));
        add_child(card);
        card_A.push_back(card);
        card->add_touch_listener([this](platform::TouchEvent& e) { card_event_2(e); });
        // Cards leave one after another: deal step 4 waits 0.9 s and arrives at 1.4 s.
        clock.tween(card.get(), 0.5, ease_out)
            .delay(0.5 + 0.1 * shop_rules::deal_step(pack.pattern, i))
            .animate(card->x, column_x(slot));
    }
    // The dimmer is shared with other windows, so the listener's id is kept for close_pack to
    // remove exactly this one.
    pack_listener_ = dim->add_touch_listener([this](platform::TouchEvent& e) { pack_touch(e); });
    auto ok = s_button("card_ryokai");
    ok->alpha = 0;
    add_child(ok);
    // Input opens 1.8 s after the purchase, when the button is fully visible.
    clock.tween(ok.get(), 0.3).delay(1.5).animate(ok->alpha, 1).on_complete([] { S_d::exe(false); });

    s_buy_button("pack_with_apple")->black(paid.apple < shop_rules::kPackCrystals);
    s_buy_button("pack_with_gold")->black(paid.money < shop_rules::kPackGold);
    all_card_check();
    // The new copies change the counts per card, so the list is rebuilt; this also puts the
    // single-card view back on its first page.
    make_card_list();
}

void Shopping::pack_touch(platform::TouchEvent& event) {
    if (S_d::exe()) return;
    platform::DisplayObject* dim = event.current_target();
    const platform::Touch* touch = event.get_touch(dim, platform::TouchPhase::began);
    if (!touch) touch = event.get_touch(dim, platform::TouchPhase::moved);
    if (!touch) return;
    // Both a press and a drag are reported, so a finger sliding across the dimmer is offered to
    // every card on its way.
    for (const auto& card : card_A) card->check(touch->global_x, touch->global_y);
}

void Shopping::close_pack() {
    platform::Juggler& clock = Toolkit::clock();
    show_amounts();
    for (const auto& card : card_A) {
        if (card->ps) card->ps->stop();
        // Running tweens must go before the fade is added, since removing by target afterwards
        // would take the fade away too.
        clock.remove_by_target(card.get());
        card->touchable = false;
        card->remove_touch_listeners();
        // The raw pointer stays valid because card_A keeps the card until the dimmer's 0.5 s fade
        // ends, well after this 0.2 s one.
        clock.tween(card.get(), 0.2).animate(card->alpha, 0).on_complete([c = card.get()] { c->remove_from_parent(); });
    }
    auto ok = s_button("card_ryokai");
    clock.tween(ok.get(), 0.2, ease_out).animate(ok->alpha, 0).on_complete([o = ok.get()] { o->remove_from_parent(); });
    auto dim = s_quad("black_back");
    dim->remove_listener(pack_listener_);
    pack_listener_ = 0;
    // The dimmer belongs to the screen, so this tween ends with it.
    clock.tween(dim.get(), 0.5).animate(dim->alpha, 0).on_complete([this] {
        s_quad("black_back")->remove_from_parent();
        for (const auto& card : card_A) card->remove_from_parent(true);
        card_A.clear();
        S_d::exe(false);
    });
}

}  // namespace kolvex
