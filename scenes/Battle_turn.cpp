// Battle: the start of a battle, the offline mulligan, the turn cycle and the chain continuation.
#include <algorithm>

#include "battle/Ability.h"
#include "battle/B_d.h"
#include "battle/Monster_sprite.h"
#include "battle/Player_sprite.h"
#include "battle/battle_log.h"
#include "core/S_d.h"
#include "scenes/Battle.h"
#include "scenes/Battle_stamps.h"
#include "scenes/Battle_touch.h"
#include "scenes/Battle_tutorial.h"
#include "scenes/Puzzle_record.h"
#include "utls/Card.h"
#include "utls/New_Sprite.h"
#include "utls/SoundManagerS.h"
#include "utls/Toolkit.h"

namespace kolvex {
namespace {

constexpr double turn_start_pause = 0.7;
constexpr double deal_pause = 1.5;
constexpr int prompt_rest_frames = 250;   // a turn or a prompt never opens with less than 5 s
constexpr int own_time_out_frames = 500;  // the turn after an own time-out that ended the turn
constexpr int no_growth_skill = 303;
constexpr int puzzle_skill_turns = 100;  // an enchantment that lasts the battle

}  // namespace

// A mulligan exchange: the top card of a side's pile goes into its hand with the next card id; only
// the local side's cards are face up.
void Battle::deal(int side, int n) {
    auto& pile = B_d::deck()[static_cast<std::size_t>(side)];
    for (int k = 0; k < n && !pile.empty(); ++k) {
        const int number = pile.front();
        pile.erase(pile.begin());
        auto card = std::make_shared<Card>(number, 1, side != B_d::player(), side);
        card->total_card_number = B_d::next_card_id();
        if (B_d::total_sprite())
            if (auto layer = B_d::total_sprite()->s_sprite("hand")) layer->add_child(card);
        B_d::hand_A[static_cast<std::size_t>(side)].push_back(card);
    }
}

// ---- battle start -------------------------------------------------------------------------------

void Battle::load_ready_2() { game_start(); }

void Battle::game_start() {
    // The versus splash and the cover take 4 s (1 s in the puzzle) before the battle opens.
    wait(S_d::tumemasu() ? 1.0 : 4.0, [this] { game_start_2(); });
}

void Battle::game_start_2() {
    if (S_d::tumemasu()) {
        // The record's avatar skills last the whole puzzle; its board units are summoned by the
        // puzzle start, which first deals the record's hand.
        const Puzzle_record setup = Puzzle_record::read();
        if (Player_sprite* avatar = B_d::avatar(0))
            for (const int id : setup.skills) avatar->enchant_skill.push_back({id, puzzle_skill_turns, -1});
        for (std::size_t i = 0; i < setup.board.size(); ++i)
            if (setup.board[i] >= 0)
                ability->summon_array.push_back(
                    Value::array({setup.board[i], static_cast<int>(i / 3), static_cast<int>(i % 3), false}));
        B_d::next_function([this] { turn_start(); });
        if (touch) touch->attach_battle();  // the puzzle has no mulligan to end
        ability->push_front(Value::array({-4, 0, false, Value::array({0, 0, 0, static_cast<int>(setup.hand.size())}), 0}));
        ability->next_play();
        return;
    }
    if (S_d::replay()) {
        marigan_draw_card_replay();
        return;
    }
    marigan_draw_card();
}

// ---- mulligan (battles against the CPU and the tutorial) -----------------------------------------

void Battle::marigan_draw_card() {
    // The tutorial opens on its first row; its driver deals at the row that says so.
    if (tutorial && tutorial->tutorial_number == 0) {
        tutorial->tutorial_move();
        return;
    }
    S_d::exe(true);
    // The opening deal: the top cards in pile order, side 0 first, each with the next card id.
    ability->cards_from_deck(0, B_d::first_hand()[0], true);
    ability->cards_from_deck(1, B_d::first_hand()[1], true);
    B_d::message_change(B_d::player() == 0 ? 26 : 25, true);
    wait(deal_pause, [this] {
        B_d::marigan_rest(B_d::marigan_enable()[static_cast<std::size_t>(B_d::player())]);
        S_d::exe(false);
        if (stamps) stamps->attach();
        if (tutorial) {
            tutorial->tutorial_move();
            return;
        }
        B_d::message_change(3);
        if (touch && !local_policy) {
            // Decided during the deal: decide now, with no exchange.
            if (B_d::already_turn_end()) marigan_decide({});
            else if (B_d::total_sprite()) B_d::turn_selectable_start();
        }
        if (local_policy) {
            // A driver answers the exchange with a list of card ids: [id, ...].
            const Value ids = local_policy(3);
            std::vector<int> list;
            if (ids.is_array())
                for (const Value& id : ids)
                    if (id.is_number_integer()) list.push_back(id.get<int>());
            marigan_decide(list);
        }
    });
}

void Battle::marigan_decide(const std::vector<int>& exchange_ids) {
    if (B_d::now_phase() != 0 || (!online() && !B_d::phase().empty()) || marigan_done_) {
        battle_log("the mulligan was already decided");
        return;
    }
    const int me = B_d::player();
    auto& hand = B_d::hand_A[static_cast<std::size_t>(me)];
    std::vector<int> dealt;
    for (const auto& c : hand) dealt.push_back(c->total_card_number);
    // Bounded by the exchanges allowed; only cards that were dealt (each once) go back.
    int left = B_d::marigan_rest();
    std::vector<int> sent;
    for (const int id : exchange_ids) {
        if (left <= 0) {
            battle_log("mulligan list longer than the exchanges allowed; the rest is ignored");
            break;
        }
        const bool was_dealt = std::find(dealt.begin(), dealt.end(), id) != dealt.end();
        const bool twice = std::find(sent.begin(), sent.end(), id) != sent.end();
        const int slot = B_d::detect_hand_card(id, me);
        if (!was_dealt || twice || slot < 0) {
            battle_log("mulligan card " + std::to_string(id) + " was not dealt; ignored");
            continue;
        }
        auto card = hand[static_cast<std::size_t>(slot)];
        hand.erase(hand.begin() + slot);
        card->remove_from_parent();
        B_d::marigan_cards().push_back(card->card_number);
        sent.push_back(id);
        --left;
        deal(me, 1);
    }
    B_d::marigan_rest(left);
    S_d::exe(true);
    if (tutorial) --tutorial->tutorial_number;  // the first turn's opening shows the next row
    B_d::message_change(-1);
    Value lists = Value::array({Value::array(), Value::array()});
    for (const int n : B_d::marigan_cards()) lists[static_cast<std::size_t>(me)].push_back(n);
    if (online()) {
        marigan_online(lists[static_cast<std::size_t>(me)]);
        return;
    }
    B_d::phase(lists);
    B_d::now_phase(B_d::now_phase() + 2);
    marigan_decide_2();
}

void Battle::marigan_decide_2() {
    B_d::message_change(-1);
    // Every device ends up with side 0's opening ids 1-4 and side 1's 5-8 in ascending card number.
    B_d::renumber_hand_cards();
    deck_make(true);
    if (B_d::total_sprite()) B_d::deck_rest_change();
    if (touch) touch->attach_battle();
    start_frame_loop();
    turn_start(true);
}

// ---- the turn cycle -------------------------------------------------------------------------------

void Battle::turn_start(bool first) {
    B_d::surrender_enable(true);
    B_d::enemy_pick(-1);
    B_d::enemy_pick_count(0);
    B_d::other_wait(false);
    B_d::turn_start_wait(true);
    B_d::used_card_this_turn().clear();
    if (!first && !S_d::tumemasu()) {
        int& extra = B_d::add_turn()[static_cast<std::size_t>(B_d::mover())];
        if (extra > 0)
            --extra;
        else
            B_d::now_turn(B_d::now_turn() + 1);
    }
    if (B_d::now_turn() == 3) league_note();
    // The puzzle's units may act at once.
    if (S_d::tumemasu())
        for (int s = 0; s < 2; ++s)
            for (int c = 0; c < 3; ++c)
                if (Monster_sprite* unit = B_d::monster(s, c)) ++unit->turn_count;
    const int mover = B_d::mover();
    const std::size_t m = static_cast<std::size_t>(mover);
    if (B_d::total_sprite()) {
        B_d::turn_start_mana_change(mover);
    } else {
        const Player_sprite* avatar = B_d::avatar(mover);
        B_d::grow_mana(mover, avatar && avatar->has_skill(no_growth_skill));
    }
    B_d::message_change(S_d::replay() ? 101 : 0, mover == B_d::player());
    const bool own_online_turn = !S_d::ai() && !S_d::replay() && mover == B_d::player();
    if (own_online_turn && B_d::total_sprite()) B_d::time_on();
    if (B_d::total_sprite()) B_d::gem_to_light(mover);
    B_d::already_turn_end(false);
    B_d::next_function([this] { turn_start_2(); });
    B_d::rest_time(B_d::rest_time_default());
    if (use_time && mover == B_d::player()) {
        B_d::rest_time(own_time_out_frames);
        use_time = false;
    }
    B_d::time_up(false);
    for (auto& d : B_d::destroyed_monster()) --d.age;
    B_d::gem_used_time()[m] = 0;
    B_d::gem_available()[m] = true;
    if (mover == B_d::player() && !S_d::replay()) {
        if (SoundManagerS* sound = Toolkit::sound()) sound->playSound("turn");
        B_d::rest_time_change(true);
        B_d::time_change();
    }
    wait(turn_start_pause, [this] { turn_start_1_wait(); });
}

void Battle::turn_start_1_wait() { ability->turn_start(); }

void Battle::turn_start_2() {
    B_d::next_function(nullptr);
    B_d::rest_time(std::max(B_d::rest_time(), prompt_rest_frames));
    if (tutorial) {
        // The driver opens each turn: a guide step for the player, a scripted move otherwise.
        B_d::turn_start_wait(false);
        if (B_d::mover() == B_d::player()) {
            B_d::end_button_type(1);
            tutorial->tutorial_choice();
        } else {
            wait(0.5, [this] { tutorial->tutorial_choice(); });
        }
        return;
    }
    S_d::exe(false);
    field_selectable();
    const int mover = B_d::mover();
    if (S_d::ai() && mover != B_d::player()) {
        ai_wait();
        return;
    }
    if (mover == B_d::player() && !S_d::replay()) {
        B_d::turn_start_wait(false);
        B_d::end_button_type(1);
        open_local(0);
        return;
    }
    B_d::taiki(true);
    if (S_d::replay())
        next_replay();
    else if (static_cast<int>(B_d::phase().size()) > B_d::now_phase())
        execute_message();
}

void Battle::turn_end() {
    remove_selectable();
    if (B_d::total_sprite()) B_d::turn_selectable_end();
    B_d::end_button_type(0);
    B_d::next_function([this] { turn_end_2(); });
    ability->turn_end();
}

void Battle::turn_end_2() {
    const int mover = B_d::mover();
    const std::size_t m = static_cast<std::size_t>(mover);
    const int excess = static_cast<int>(B_d::hand_A[m].size()) - B_d::hand_limit()[m];
    if (excess > 0) {
        B_d::time_up(false);
        B_d::rest_time(std::max(B_d::rest_time(), prompt_rest_frames));
        if (excess == 1) B_d::discard_extend(true);
        if (!B_d::turn_end_discard_board()) {
            B_d::turn_end_discard_board(true);
            B_d::board_message(1, mover);
        }
        ability->push_front(Value::array({8, mover, false, Value::array({mover, 1, 1, 1})}));
        ability->next_play();
        return;
    }
    ability->make_hand(1 - B_d::player());
    B_d::turn_end_discard_board(false);
    B_d::next_function([this] { turn_end_3(); });
    ability->turn_end_2();
}

void Battle::turn_end_3() {
    if (B_d::total_sprite()) B_d::time_off();
    turn_start(false);
}

void Battle::game_end_remove() {
    stop_frame_loop();
    S_d::exe(true);
    B_d::effect_exe(false);
    B_d::selecting_exe(false);
    B_d::taiki(false);
    B_d::end(true);
    status_pulse(false);
    status_tween = false;
    remove_selectable();
}

// ---- the chain continuation --------------------------------------------------------------------

void Battle::after_use_ability() {
    if (ended_ || B_d::end()) return;
    if (auto next = B_d::next_function()) {
        next();
        return;
    }
    after_use_ability_2();
}

void Battle::after_use_ability_2() {
    const bool own_time_up = B_d::time_up() && B_d::mover() == B_d::player();
    if (!S_d::replay() && (own_time_up || B_d::turn_end_flag() || B_d::already_turn_end())) {
        B_d::turn_end_flag(false);
        B_d::already_turn_end(false);
        B_d::message_change(0);
        write(Value::array({2, 0, 0, 0, 0}));
        return;
    }
    B_d::turn_end_flag(false);
    if (S_d::replay())
        wait(0.3, [this] { after_use_ability_3(); });
    else
        after_use_ability_3();
}

void Battle::after_use_ability_3() {
    if (tutorial) {
        tutorial->tutorial_choice();
        return;
    }
    S_d::exe(false);
    field_selectable();
    B_d::message_change(0);
    if (B_d::total_sprite()) B_d::turn_end_change(1);
    const int mover = B_d::mover();
    if (S_d::replay()) {
        next_replay();
        return;
    }
    if (mover != B_d::player() && S_d::ai()) {
        ai_wait();
        return;
    }
    if (mover != B_d::player()) {
        B_d::taiki(true);
    } else if (static_cast<int>(B_d::phase().size()) <= B_d::now_phase()) {
        open_local(0);
        return;
    }
    if (static_cast<int>(B_d::phase().size()) > B_d::now_phase()) execute_message();
}

void Battle::open_local(int kind) {
    if (!local_policy) return;  // the touches of the local player decide
    const int asked = ++local_requests_;
    // One frame later, so that a driver's entry never runs inside the step that asked.
    wait(0.02, [this, kind, asked] {
        if (asked != local_requests_ || ended_ || B_d::end()) return;
        Value entry = local_policy(kind);
        if (entry.is_null()) return;
        std::string why;
        if (!check_entry(entry, &why)) {
            battle_log("local driver entry " + entry.dump() + " refused (" + why + ")");
            ++refused_entries;
            entry = kind == 1 ? Value::array({6, 0, 0, -1, -1})
                    : kind == 2 ? Value::array({9, B_d::mover(), -1, 0, 0})
                                : Value::array({2, 0, 0, 0, 0});
        }
        write(std::move(entry));
    });
}

}  // namespace kolvex
