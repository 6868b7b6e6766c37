// Battle_touch: the hand input. A local hand card is picked up at the touch-down, follows the
// finger with a lag, and at the release is played on the place under its centre (summon,
// blessing, spell), chosen (a hand-card choice), or put back into the hand where it was dropped.
#include <algorithm>
#include <cmath>

#include "battle/Ability.h"
#include "battle/B_d.h"
#include "battle/Board_env.h"
#include "core/S_d.h"
#include "platform/clock/Juggler.h"
#include "scenes/Battle.h"
#include "scenes/Battle_touch.h"
#include "utls/Card.h"
#include "utls/SoundManagerS.h"
#include "utls/Toolkit.h"

namespace kolvex {
namespace {

using platform::TouchPhase;

constexpr double lift_seconds = 0.5, settle_seconds = 0.3;
// Keeps the card visible above the fingertip. Hits are tested at the card's centre, so the target
// is what lies under the card and not under the finger.
constexpr double lift_above = 60;  // the held card rides this far above the finger
constexpr double held_scale = 0.75, over_board_scale = 0.5;
// A move of 20 pixels to the right adds 0.08 to the skew, which the settling tween then takes back
// to 0.
constexpr double lean_per_px = 0.004;
constexpr int lag_divisor = 10;
constexpr std::uint32_t choice_yellow = 0xFFFF00;

namespace prompt {
// Several of these come in pairs, one for the card in the hand zone and one for over the board: 9
// and 8, 4 and 22, 43 and 44. drag_card switches between the two.
constexpr int discard = 4, cast_it = 8, swipe_to_cast = 9, spell_target = 10, summon_cell = 12, summon_here = 13,
              target_unit = 15, target_player = 16, discard_it = 22, choose = 43, choose_it = 44, bless_here = 47,
              blessing_only = 48, summon_or_blessing = 49;
}  // namespace prompt

void play_sound(const char* name) {
    if (SoundManagerS* sound = Toolkit::sound()) sound->playSound(name);
}

bool in_hand_zone(const Card& card) { return card.y >= Battle_touch::hand_zone_y; }

}  // namespace

void Battle_touch::hand_touch(platform::TouchEvent& event, Card& card) {
    const platform::Touch* t = event.get_touch(&card);
    if (!t || S_d::replay()) return;
    const int P = card.player;
    if (t->phase == TouchPhase::began) {
        if (B_d::end() || B_d::pick() != 0) return;
        // On the local player's own turn no card can be picked up while a selection is on, unless
        // it is the hand-card choice itself.
        if (B_d::selecting() && B_d::mover() == B_d::player() && !B_d::selecting_exe()) return;
        play_sound("card");
        B_d::pick(card.total_card_number);
        B_d::pick_player(P);
        // The pick is already set when the legal places are worked out again. While an action runs
        // the board's marks are left alone, and the card can only be moved about.
        if (!S_d::exe()) {
            battle_.remove_selectable();
            battle_.hand_selectable();
        }
        if (B_d::selecting_exe()) battle_.remove_selectable();
        battle_.ability->make_hand(P);
        lift(card, t->global_x, t->global_y);
        return;
    }
    // One card is held at a time, so moves and releases that belong to any other card are dropped.
    if (B_d::pick() == 0 || B_d::pick() != card.total_card_number) return;
    if (t->phase == TouchPhase::moved) drag_card(card, *t);
    if (t->phase == TouchPhase::ended) release_card(card, *t);
}

void Battle_touch::lift(Card& card, double fx, double fy) {
    platform::Juggler& clock = Board_env::clock();
    clock.remove_tweens(&card);
    if (auto layer = card.parent()) {
        // On top of the hand layer: re-adding moves it to the end.
        for (const auto& child : layer->children())
            if (child.get() == &card) {
                // The shared pointer is copied because add_child rearranges the very list being
                // walked. For the same reason the loop has to stop right after it.
                auto keep = child;
                layer->add_child(keep);
                break;
            }
    }
    double rotation = card.rotation;
    const double target = B_d::adjest_radian(0, rotation);
    // Written back after the call, so the tween starts from whatever value the call left in
    // `rotation`.
    card.rotation = rotation;
    clock.tween(&card, lift_seconds, platform::Transitions::ease_out)
        .animate(card.x, fx)
        .animate(card.y, fy - lift_above)
        .animate(card.scale_x, held_scale)
        .animate(card.scale_y, held_scale)
        .animate(card.rotation, target);
}

void Battle_touch::drag_card(Card& card, const platform::Touch& t) {
    platform::Juggler& clock = Board_env::clock();
    // Stops the lift, which would otherwise keep pulling the card to the point of the touch-down.
    clock.remove_tweens(&card);
    const double dx = t.global_x - t.previous_global_x, dy = t.global_y - t.previous_global_y;
    // The card takes the finger's step plus a tenth of the remaining gap. Card at 380, finger from
    // 400 to 412: 12 plus 3 gives 395, and the gap shrinks from 20 to 17. Truncation leaves gaps
    // under 10 pixels as they are.
    card.x += dx - std::trunc((card.x - t.global_x) / lag_divisor);
    card.y += dy - std::trunc((card.y + lift_above - t.global_y) / lag_divisor);
    card.skew_y += lean_per_px * dx;
    const bool hand_zone = card.y > hand_zone_y;
    const double scale = hand_zone ? held_scale : over_board_scale;
    clock.tween(&card, settle_seconds, platform::Transitions::ease_out)
        .animate(card.scale_x, scale)
        .animate(card.scale_y, scale)
        .animate(card.rotation, 0)
        .animate(card.skew_x, 0)
        .animate(card.skew_y, 0);
    // The message on show tells which pair applies, so a crossing of the line is announced once.
    // It is read once, before any change, so no later test reacts to a message just set.
    const int now = B_d::now_message;
    if (hand_zone) {
        const int back = now == prompt::cast_it ? prompt::swipe_to_cast
                         : now == prompt::discard_it ? prompt::discard
                         : now == prompt::choose_it ? prompt::choose
                                                    : -2;
        if (back != -2) {
            B_d::message_change(back);
            card.end();
        }
    } else {
        if (now == prompt::swipe_to_cast) B_d::message_change(prompt::cast_it), card.start_use();
        if (now == prompt::discard) B_d::message_change(prompt::discard_it), card.start_discard();
        if (now == prompt::choose) B_d::message_change(prompt::choose_it), card.start_selecting();
    }
    // A hand-card choice has no place on the board to aim at, so it ends with the messages above.
    if (B_d::selecting_exe()) return;
    const int P = card.player;
    if (!B_d::available(P) || S_d::exe()) return;
    const Battle::Mask& m = battle_.e_A;
    bool hit = false;
    if (card.type != "spell") {
        for (int c = 0; c < 3; ++c) {
            // Only the owner's side is looked at: such a card is summoned on its own cells or, as
            // a blessing, dropped on its own avatar.
            if (!m.at(P, c) || !area_hit(P, c, card.x, card.y)) continue;
            hit = true;
            if (battle_.select[0] != P || battle_.select[1] != c) {
                selected(P, c);
                B_d::message_change(prompt::summon_here);
                card.start_use();
            }
        }
        if (m.at(P, 3) && area_hit(P, 3, card.x, card.y)) {
            hit = true;
            if (battle_.select[0] != P || battle_.select[1] != 3) {
                selected(P, 3);
                B_d::message_change(prompt::bless_here);
                card.start_use();
            }
        }
        if (!hit && battle_.select[0] != -1) {
            deselect();
            card.end();
            // Rebuilds the resting message from the mask: avatar and a cell give 49, the avatar
            // alone 48, otherwise 12.
            bool cells = false;
            for (int c = 0; c < 3; ++c) cells = cells || m.at(P, c);
            B_d::message_change(m.at(P, 3) && cells ? prompt::summon_or_blessing
                                : m.at(P, 3)        ? prompt::blessing_only
                                                    : prompt::summon_cell);
        }
        return;
    }
    // A spell without a target has no place to point at; leaving the hand zone is enough to cast
    // it.
    if (m.free) return;
    for (int s = 0; s < 2; ++s)
        for (int p = 0; p < 4; ++p) {
            if (!m.at(s, p) || !area_hit(s, p, card.x, card.y)) continue;
            hit = true;
            if (battle_.select[0] != s || battle_.select[1] != p) {
                selected(s, p);
                B_d::message_change(p == 3 ? prompt::target_player : prompt::target_unit);
                card.start_use();
            }
        }
    if (!hit && battle_.select[0] != -1) {
        deselect();
        card.end();
        B_d::message_change(prompt::spell_target);
    }
}

bool Battle_touch::try_play(Card& card, int P) {
    const int id = card.total_card_number;
    const Battle::Mask& m = battle_.e_A;
    Value entry;
    if (card.type != "spell") {
        // The first allowed place under the card's centre wins. Card 37 of side 0 gives {1, 0, 37,
        // 0, 2} on cell 2 and {11, 0, 37, 0, 3} on the avatar.
        for (int p = 0; p < 4 && entry.is_null(); ++p)
            if (m.at(P, p) && area_hit(P, p, card.x, card.y))
                entry = p == 3 ? Value::array({11, P, id, 0, 3}) : Value::array({1, P, id, 0, p});
    } else if (m.free) {
        if (!in_hand_zone(card)) entry = Value::array({7, P, id, 0, 0});
    } else {
        for (int s = 0; s < 2 && entry.is_null(); ++s)
            for (int p = 0; p < 4 && entry.is_null(); ++p)
                if (m.at(s, p) && area_hit(s, p, card.x, card.y)) entry = Value::array({7, P, id, s, p});
    }
    if (entry.is_null()) return false;
    deselect();
    // The card is let go before the write, so the entry is handled with no card held.
    B_d::pick(0);
    B_d::pick_player(-1);
    battle_.write(entry);
    return true;
}

void Battle_touch::release_card(Card& card, const platform::Touch&) {
    const int P = card.player;
    // When nothing can be played, the input is locked or a choice is on, the code below puts the
    // card back or logs the choice.
    if (B_d::available(P) && !S_d::exe() && !B_d::selecting_exe() && try_play(card, P)) return;
    deselect();
    card.end();
    const bool hand_zone = in_hand_zone(card);
    if (!hand_zone) {
        if (B_d::selecting_exe()) {
            const int id = card.total_card_number;
            B_d::pick(0);
            B_d::pick_player(-1);
            // Over the board during a choice, the release is the choice itself. It returns at
            // once, leaving the hand's order alone.
            battle_.write(Value::array({9, B_d::mover(), id, 0, 0}));
            return;
        }
        // Dropped over the board without a legal place, the card goes to the front of the hand.
        // The pick must still be set here, as hand_replace looks the card up by it.
        hand_replace(0, P);
    } else {
        reorder_at_drop(card);
    }
    B_d::pick(0);
    B_d::pick_player(-1);
    if (!S_d::exe()) {
        battle_.remove_selectable();
        battle_.field_selectable();
    }
    if (B_d::selecting_exe()) {
        battle_.remove_selectable();
        // The choice pulses again: every card of the mover's hand glows yellow.
        for (const auto& c : B_d::hand_A[static_cast<std::size_t>(B_d::mover())]) {
            if (!c) continue;
            battle_.hand_pulses.emplace_back(c->total_card_number, choice_yellow);
            c->start(choice_yellow);
        }
    }
    battle_.ability->make_hand(P);
}

void Battle_touch::reorder_at_drop(Card& card) {
    auto& hand = B_d::hand_A[static_cast<std::size_t>(card.player)];
    if (hand.size() <= 1) return;
    // Just before the first other card (in hand order) lying strictly right of the dropped one.
    int place = -1, k = 0;
    // The count skips the dropped card, so it is an index into the rest of the hand, as
    // hand_replace expects. With cards at 300, 400 and 500, the first dropped at 450 gets index 1
    // and ends up between the other two.
    for (const auto& other : hand) {
        if (other.get() == &card) continue;
        if (other->x > card.x) {
            place = k;
            break;
        }
        ++k;
    }
    hand_replace(place < 0 ? static_cast<int>(hand.size()) - 1 : place, card.player);
}

void Battle_touch::hand_replace(int place, int P) {
    if (P < 0 || P > 1) return;
    auto& hand = B_d::hand_A[static_cast<std::size_t>(P)];
    // The card is found by the current pick, so with nothing held, or a card of the other side,
    // the hand stays unchanged.
    const auto it = std::find_if(hand.begin(), hand.end(), [](const auto& c) { return c && c->total_card_number == B_d::pick(); });
    if (it == hand.end()) return;
    auto card = *it;
    hand.erase(it);
    // Clamped after the removal, when the hand's size is the highest valid index and means the
    // end.
    const std::size_t at = static_cast<std::size_t>(std::clamp(place, 0, static_cast<int>(hand.size())));
    hand.insert(hand.begin() + static_cast<std::ptrdiff_t>(at), card);
}

bool Battle_touch::hand_touch_release() {
    if (B_d::pick() == 0) return false;
    const int mover = B_d::mover();
    // The size is taken before the card is removed, so size minus one is the last place among the
    // rest. An empty hand gives -1, but then no card is found and nothing moves.
    hand_replace(static_cast<int>(B_d::hand_A[static_cast<std::size_t>(mover)].size()) - 1, mover);
    deselect();
    B_d::pick(0);
    B_d::pick_player(-1);
    battle_.ability->make_hand(mover);
    return true;
}

}  // namespace kolvex
