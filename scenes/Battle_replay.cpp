// Battle: playback of a stored battle. The set-up (Title::replay_setup) has loaded the checked
// record: both decks, the seed, the whole action log and the recorded winner. The deal and the
// shuffles repeat the recorded battle's draws of the shared generator, so running the log's
// entries through the dispatcher repeats the battle itself.
//
// The input lock S_d::exe is set while something is being shown; a step tap or the auto button
// only acts while it is clear. replay_end asks the engine's stack runner to leave at its next step.
#include <algorithm>

#include "battle/Ability.h"
#include "battle/B_d.h"
#include "battle/battle_log.h"
#include "core/S_d.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/TouchEvent.h"
#include "scenes/Battle.h"
#include "scenes/Home_tap.h"
#include "utls/Card.h"
#include "utls/New_Sprite.h"
#include "utls/SoundManagerS.h"
#include "utls/Toolkit.h"

namespace kolvex {
namespace {

constexpr double replay_deal_pause = 1.5;
constexpr double replay_step_seconds = 3;
// Must stay below replay_step_seconds: both waits start together, and the hands have to be laid
// out before the next mulligan step may change them.
constexpr double replay_layout_seconds = 2;

// Side s's recorded mulligan list (card numbers sent back), or an empty list.
const Value& marigan_list(int side) {
    // Static because the function returns a reference, which has to outlive the call.
    static const Value empty = Value::array();
    const Value& phase = B_d::phase();
    const std::size_t s = static_cast<std::size_t>(side);
    if (!phase.is_array() || phase.size() <= s || !phase[s].is_array()) return empty;
    return phase[s];
}

int list_size(int side) { return static_cast<int>(marigan_list(side).size()); }

// now_phase is the index of the next entry to run, so a log of 7 entries is used up once it
// reaches 7.
bool log_has_more() {
    return B_d::phase().is_array() && static_cast<int>(B_d::phase().size()) > B_d::now_phase();
}

void play_switch() {
    if (SoundManagerS* sound = Toolkit::sound(); sound && sound->soundIsAdded("switch")) sound->playSound("switch");
}

// Swaps the start and stop images so that only the one that can be pressed next is on the layer.
// If a piece is missing, nothing is changed.
void show_auto(bool on) {
    const auto root = B_d::total_sprite();
    if (!root) return;
    const auto layer = root->s_sprite("now_using");
    const auto start = root->s_image("replay_auto");
    const auto stop = root->s_image("replay_auto_stop");
    if (!layer || !start || !stop) return;
    if (on) {
        start->remove_from_parent();
        layer->add_child(stop);
    } else {
        stop->remove_from_parent();
        layer->add_child(start);
    }
}

}  // namespace

// The listeners hold a raw pointer to their own view, since a shared one would make the view keep
// itself alive. The weak alive_ flag stops a tap from reaching a Battle that is gone.
void Battle::attach_replay_touches() {
    const auto root = B_d::total_sprite();
    if (!root) return;
    std::weak_ptr<bool> alive = alive_;
    for (const char* name : {"replay_auto", "replay_auto_stop", "replay_end"}) {
        const auto view = root->s_image(name);
        if (!view) continue;
        view->touchable = true;
        platform::DisplayObject* raw = view.get();
        const std::string button = name;
        view->add_touch_listener([this, alive, raw, button](platform::TouchEvent& e) {
            if (auto a = alive.lock(); a && *a && home_tap::is_tap(e, raw)) replay_touch(button);
        });
    }
    if (const auto step = root->s_mesh("turn_end")) {
        platform::DisplayObject* raw = step.get();
        step->touchable = true;
        step->add_touch_listener([this, alive, raw](platform::TouchEvent& e) {
            if (auto a = alive.lock(); a && *a && home_tap::is_tap(e, raw)) replay_step();
        });
    }
}

// Starts the mulligan playback. From here _4 is the gate before each step, _2 counts the step and
// _3 shows it, then returns to _4 until both lists are used up. marigan_showing_ sends step and
// auto taps along this path instead of into the action log.
void Battle::marigan_draw_card_replay() {
    attach_replay_touches();
    S_d::exe(true);
    marigan_showing_ = true;
    B_d::message_change(103);
    // The step button reads "next" for the whole playback; finish relabels it.
    if (B_d::total_sprite()) B_d::make_switch(true);
    ability->cards_from_deck(0, B_d::first_hand()[0], true);
    ability->cards_from_deck(1, B_d::first_hand()[1], true);
    wait(replay_deal_pause, [this] { marigan_draw_card_replay_4(); });
}

// In auto mode the next step follows at once. Otherwise the lock is released and replay_waiting_
// set, the two conditions replay_step needs before it accepts a tap.
void Battle::marigan_draw_card_replay_4() {
    if (B_d::replay_auto()) {
        marigan_draw_card_replay_2();
        return;
    }
    S_d::exe(false);
    replay_waiting_ = true;
    if (B_d::total_sprite()) B_d::turn_selectable_start(true);
}

void Battle::marigan_draw_card_replay_2() {
    replay_waiting_ = false;
    if (B_d::total_sprite()) B_d::turn_selectable_end();
    B_d::message_change(102);
    S_d::exe(true);
    B_d::replay_marigan(B_d::replay_marigan() + 1);
    // Steps count from 1 and the longer list decides: with lists of 2 and 0 cards, steps 1 and 2
    // are shown and step 3 ends the mulligan.
    if (list_size(0) < B_d::replay_marigan() && list_size(1) < B_d::replay_marigan()) {
        marigan_decide_replay();
        return;
    }
    marigan_draw_card_replay_3();
}

void Battle::marigan_draw_card_replay_3() {
    const int step = B_d::replay_marigan();
    for (int s = 0; s < 2; ++s) {
        if (list_size(s) < step) continue;
        const std::size_t i = static_cast<std::size_t>(s);
        const Value& sent = marigan_list(s)[static_cast<std::size_t>(step - 1)];
        auto& hand = B_d::hand_A[i];
        // Comparing as Value lets a recorded entry that is not a number simply match no card.
        const auto leaving = std::find_if(hand.begin(), hand.end(), [&](const auto& c) { return c && Value(c->card_number) == sent; });
        if (leaving != hand.end()) {
            (*leaving)->remove_from_parent();
            hand.erase(leaving);
        } else {
            battle_log("replay mulligan card " + sent.dump() + " is not in side " + std::to_string(s) + "'s hand");
        }
        auto& pile = B_d::deck()[i];
        if (pile.empty()) continue;
        // The replacement comes from the front of the pile and joins the end of the hand, so kept
        // cards stay in order ahead of the drawn ones. marigan_decide_replay relies on this order
        // when it compares slots.
        const int number = pile.front();
        pile.erase(pile.begin());
        auto card = std::make_shared<Card>(number, 1, false, s);
        card->total_card_number = B_d::next_card_id();
        if (B_d::total_sprite())
            if (auto layer = B_d::total_sprite()->s_sprite("hand")) layer->add_child(card);
        hand.push_back(card);
    }
    if (SoundManagerS* sound = Toolkit::sound(); sound && sound->soundIsAdded("card_sureru")) sound->playSound("card_sureru");
    wait(replay_layout_seconds, [this] {
        ability->make_hand(0);
        ability->make_hand(1);
    });
    wait(replay_step_seconds, [this] { marigan_draw_card_replay_4(); });
}

void Battle::marigan_decide_replay() {
    marigan_showing_ = false;
    B_d::message_change(-1);
    // Steps over the two mulligan lists at the head of the log, so that now_phase points at the
    // first action entry.
    B_d::now_phase(B_d::now_phase() + 2);
    // The non-viewing side's recorded hand: the first 4 + k cards of its shuffled pile, less the
    // first occurrence of each card it sent back.
    const int other = 1 - B_d::player();
    const std::size_t o = static_cast<std::size_t>(other);
    std::vector<int> cards;
    const std::size_t k = marigan_list(other).size();
    // With a first hand of 4 and 2 cards sent back, 6 are taken: from 11 12 13 14 15 16 with 12
    // and 14 returned, 11 13 15 16 remain. The min guards against a shorter recorded pile.
    const std::size_t take = std::min(replay_top_A.size(), static_cast<std::size_t>(B_d::first_hand()[o]) + k);
    cards.assign(replay_top_A.begin(), replay_top_A.begin() + static_cast<std::ptrdiff_t>(take));
    for (const Value& n : marigan_list(other)) {
        const auto at = std::find_if(cards.begin(), cards.end(), [&](int c) { return Value(c) == n; });
        if (at != cards.end()) cards.erase(at);
    }
    auto& hand = B_d::hand_A[o];
    // Only slots that differ are changed, and the Card objects themselves stay in the hand.
    for (std::size_t slot = 0; slot < hand.size() && slot < cards.size(); ++slot)
        if (hand[slot] && hand[slot]->card_number != cards[slot]) hand[slot]->change_card(cards[slot]);
    B_d::renumber_hand_cards();
    deck_make(true);
    if (B_d::total_sprite()) {
        B_d::deck_rest_change();
        ability->make_hand(0);
        ability->make_hand(1);
    }
    // An end request made while the mulligan was being shown has only set this flag; it is
    // honoured here, before the first turn starts.
    if (B_d::replay_end()) {
        leave_replay();
        return;
    }
    turn_start(true);
}

// The gate between log entries, as _4 is between mulligan steps. With the log used up only the
// lock is released, so the end button can leave at once.
void Battle::next_replay() {
    if (ended_ || replay_left_) return;
    if (!log_has_more()) {
        S_d::exe(false);
        return;
    }
    if (B_d::replay_auto()) {
        execute_message();
        return;
    }
    S_d::exe(false);
    replay_waiting_ = true;
    if (B_d::total_sprite()) B_d::turn_selectable_start(true);
}

// The waiting flag is cleared and the lock taken before the entry runs, so replay_step ignores
// taps while it is being shown.
void Battle::replay_next_entry() {
    replay_waiting_ = false;
    if (B_d::total_sprite()) B_d::turn_selectable_end();
    S_d::exe(true);
    execute_message();
}

void Battle::replay_step() {
    if (replay_left_) return;
    // Tested before the lock, so after the battle's end the step button leaves even if something
    // is still being shown.
    if (B_d::end() || ended_) {
        play_switch();
        leave_replay();
        return;
    }
    if (S_d::exe() || !replay_waiting_) return;
    if (marigan_showing_) {
        marigan_draw_card_replay_2();
        return;
    }
    if (log_has_more()) replay_next_entry();
}

void Battle::replay_touch(const std::string& button) {
    if (replay_left_) return;
    play_switch();
    if (button == "replay_end") {
        // While something is being shown, the end is only requested and the running code leaves at
        // its next check; when idle or after the end, it leaves directly.
        if (S_d::exe() && !B_d::end())
            B_d::replay_end(true);
        else
            leave_replay();
        return;
    }
    if (button == "replay_auto_stop") {
        // The entry being shown still finishes; playback then stops at the next gate.
        B_d::replay_auto(false);
        show_auto(false);
        return;
    }
    if (button != "replay_auto" || B_d::end() || ended_) return;
    // The gates read replay_auto only when they are reached, so playback already waiting at one
    // has to be set going here. During a showing the flag alone is enough.
    if (!S_d::exe() && replay_waiting_) {
        if (marigan_showing_)
            marigan_draw_card_replay_2();
        else if (log_has_more())
            replay_next_entry();
    }
    B_d::replay_auto(true);
    show_auto(true);
}

void Battle::leave_replay() {
    // Leaving happens once; the flag also turns away later taps and further log entries.
    if (replay_left_) return;
    replay_left_ = true;
    ++local_requests_;
    leave();
}

}  // namespace kolvex
