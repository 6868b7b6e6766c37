// Battle: construction, deck building, the CPU side's requests and the state digest.
#include "scenes/Battle.h"

#include <algorithm>
#include <sstream>

#include "battle/Ability.h"
#include "battle/B_d.h"
#include "battle/Board_env.h"
#include "battle/Effect.h"
#include "battle/Monster_sprite.h"
#include "battle/Player_sprite.h"
#include "battle/battle_log.h"
#include "core/NumberText.h"
#include "core/S_d.h"
#include "platform/clock/Juggler.h"
#include "platform/display/ScreenRandom.h"
#include "platform/worker/MessageChannel.h"
#include "scenes/Battle_menu.h"
#include "scenes/Battle_stamps.h"
#include "scenes/Battle_touch.h"
#include "scenes/Battle_tutorial.h"
#include "scenes/Cpu_request.h"
#include "scenes/Deck_shuffle.h"
#include "scenes/Puzzle_record.h"
#include "utls/Card.h"
#include "utls/New_Sprite.h"
#include "utls/Sfmt.h"

namespace kolvex {
namespace {

// The tutorial's decks are replaced by fixed piles at both runs of the deck building (top first).
std::vector<int> tutorial_pile(int side, bool rebuild) {
    std::vector<int> pile;
    auto tail = [&](int n) { pile.insert(pile.end(), static_cast<std::size_t>(n), 237); };
    if (!rebuild && side == 1) pile = {287, 287, 288, 288, 237, 23}, tail(20);
    if (!rebuild && side == 0) pile = {290, 291, 294, 295}, tail(18);
    if (rebuild && side == 1) pile = {237, 291, 288, 292, 293, 293}, tail(25);
    if (rebuild && side == 0) pile = {287, 295, 340, 293, 296, 290, 286, 285}, tail(20);
    return pile;
}

constexpr int puzzle_filler = 1;        // the own pile after the hand: twelve copies of card 1
constexpr int puzzle_filler_count = 12;
constexpr int puzzle_enemy_card = 0;    // the opponent's pile: eight copies of card 0
constexpr int puzzle_enemy_count = 8;

}  // namespace

Battle::Battle(bool build_board) {
    // Display-only draws come from the screen's random numbers, never from the battle generator.
    platform::ScreenRandom& screen_random = platform::ScreenRandom::shared();
    enemy_hand_choice_posi = screen_random.next_int(4);
    enemy_hand_wait_posi = screen_random.next_int(4);
    if (S_d::tutorial()) {
        S_d::ai(true);
        S_d::marigan(true);
        B_d::no_draw(true);
        B_d::player(0);
        platform::ScreenRandom screen(static_cast<std::uint32_t>(B_d::seed() + 1));
        B_d::seed(screen.next_int(10000));
        S_d::random(std::make_shared<Sfmt>(B_d::seed()));
        const std::vector<int> deck{1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3};
        B_d::moto_deck({deck, deck});
        B_d::gem({2, 2});
        B_d::character()[1] = 1;
        B_d::name()[1] = S_d::english() ? "Luke" : "ルーク";
        B_d::player_life({15, 15});
    }
    if (S_d::tumemasu()) {
        const Puzzle_record puzzle = Puzzle_record::read();
        S_d::ai(true);
        S_d::connect_type("cpu");
        B_d::no_draw(true);
        B_d::player(0);
        platform::ScreenRandom screen(static_cast<std::uint32_t>(B_d::seed() + 1));
        B_d::seed(screen.next_int(10000));
        S_d::random(std::make_shared<Sfmt>(B_d::seed()));
        std::vector<int> own = puzzle.hand;
        own.insert(own.end(), puzzle_filler_count, puzzle_filler);
        B_d::deck({own, std::vector<int>(puzzle_enemy_count, puzzle_enemy_card)});
        if (S_d::has_save_record()) {
            B_d::character()[0] = NumberText::value_to_int(S_d::load_data("chara"));
            const Value name = S_d::load_data("player_name");
            if (name.is_string()) B_d::name()[0] = name.get<std::string>();
        }
        B_d::gem({puzzle.gem, 2});
        B_d::mana_max()[0] = puzzle.mana;
        B_d::character()[1] = 1;
        B_d::name()[1] = S_d::english() ? "Luke" : "ルーク";
        B_d::player_life({B_d::base_life(), puzzle.enemy_life});
        B_d::soul_now({puzzle.soul, 0});
    }
    if (!S_d::random()) S_d::random(std::make_shared<Sfmt>(B_d::seed()));

    if (build_board) {
        B_d::init();
    } else {
        // Rules only: the places and the avatars, no pictures.
        B_d::make_places();
        B_d::now_message = 0;
        B_d::field_A = {};
        B_d::hand_A = {};
        for (int s = 0; s < 2; ++s) {
            const std::size_t i = static_cast<std::size_t>(s);
            auto avatar = std::make_shared<Player_sprite>(B_d::character()[i], B_d::player_life()[i], s);
            if (s != B_d::player()) avatar->default_skill = B_d::add_skill();
            avatar->skill = avatar->default_skill;
            B_d::field_A[i][3] = avatar;
        }
    }
    if (!S_d::tumemasu()) deck_make(false);
    if (build_board) B_d::deck_rest_change();

    Battle_link link;
    link.after_use_ability = [this] { after_use_ability(); };
    link.game_end = [this](int loser) { game_end(loser); };
    link.game_end_remove = [this] { game_end_remove(); };
    link.execute_message = [this] { execute_message(); };
    link.next_replay = [this] { next_replay(); };
    link.effect_select = [this](int mode, const Value& mask, const Value& A) { effect_select(mode, mask, A); };
    link.ai_select = [this] { ai_select(); };
    link.card_select = [this](int P) { card_select(P); };
    link.add_history = [this](int card_number) { add_history(card_number); };
    if (build_board) {
        touch = std::make_unique<Battle_touch>(*this);
        link.action_touch = [this](Field_sprite& unit, bool local) {
            if (touch) touch->unit_control(unit, local);
        };
        link.hand_touch_release = [this] {
            if (touch) touch->hand_touch_release();
        };
    }
    effect = std::make_shared<Effect>();
    ability = std::make_unique<Ability>(link, effect);
    effect->add_ability(ability->continuation());
    if (build_board && B_d::total_sprite())
        if (auto layer = B_d::total_sprite()->s_sprite("effect")) layer->add_child(effect);
    if (build_board) {
        B_d::time_off();
        touch->attach_board();
        menu = std::make_unique<Battle_menu>(*this);
        menu->make_option();
        if (S_d::tutorial()) tutorial = std::make_unique<Battle_tutorial>(*this);
        else if (!S_d::replay() && !S_d::tumemasu()) stamps = std::make_unique<Battle_stamps>();
    }
}

void Battle::leave() {
    if (on_exit) on_exit();
}

Battle::~Battle() {
    stop_frame_loop();
    *alive_ = false;
    tutorial.reset();
    stamps.reset();
    menu.reset();
    touch.reset();
    ability.reset();
    for (auto& side : B_d::field_A) side.fill(nullptr);
    for (auto& hand : B_d::hand_A) hand.clear();
    B_d::stock(Value::array());
    B_d::next_function(nullptr);
    B_d::next_function_2(nullptr);
    if (B_d::total_sprite()) B_d::dispose_board();
}

void Battle::wait(double seconds, std::function<void()> fn) {
    if (seconds <= 0) {
        // At once: the battle is here, unless it is being taken down.
        if (*alive_) fn();
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    auto guarded = [alive, fn = std::move(fn)] {
        if (auto a = alive.lock(); a && *a) fn();
    };
    Board_env::clock().delayed_call(seconds, std::move(guarded));
}

// ---- deck building ----------------------------------------------------------------------------

void Battle::deck_make(bool marigan) {
    const Value& cards = S_d::card_data();
    Sfmt& random = *S_d::random();
    for (int s = 0; s < 2; ++s) {
        const std::size_t i = static_cast<std::size_t>(s);
        std::vector<int>& pile = B_d::deck()[i];
        if (!marigan) {
            int extra = 0;
            pile = Deck_shuffle::expand(B_d::moto_deck()[i], cards, &extra);
            B_d::marigan_enable()[i] += extra;
        } else {
            std::vector<int> hand;
            for (const auto& card : B_d::hand_A[i])
                if (card) hand.push_back(card->card_number);
            pile = Deck_shuffle::rebuild(B_d::moto_deck()[i], hand);
        }
        Deck_shuffle::shuffle(pile, random);
        if (s != B_d::player()) replay_top_A = pile;
        if (S_d::ai() && s != B_d::player()) Deck_shuffle::arrange_cpu(pile, B_d::marigan_enable()[i], cards, random);
    }
    if (S_d::tutorial())
        for (int s = 0; s < 2; ++s) B_d::deck()[static_cast<std::size_t>(s)] = tutorial_pile(s, marigan);
}

// ---- the CPU side ------------------------------------------------------------------------------
// Each request carries its number on this side: a reply is taken only for the newest request, so a
// reply left over from an earlier request (or battle) is dropped, a silent worker is replaced by the
// rules' default, and a reply the rules cannot apply becomes a turn end.

namespace {
// Requests sent on this device's channel whose replies have not arrived yet. The worker answers
// every plan request exactly once and in order, so a reply that arrives while older requests are
// still owed answers one of those and is not the current request's.
thread_local int replies_owed = 0;
}  // namespace

void Battle::ai_wait() {
    const int request = ++cpu_requests;
    const double delay = B_d::draw_wait() ? ai_delay : B_d::other_wait() ? ai_delay_2 : 0;
    B_d::draw_wait(false);
    wait(delay, [this, request] { ask_cpu(request, 1); });
}

void Battle::ai_select() {
    const int request = ++cpu_requests;
    wait(ai_delay_2, [this, request] { ask_cpu(request, 2); });
}

// A policy (the simulator, the tests) answers at once; otherwise the request goes to the worker
// and its one reply is taken when it arrives. Without either the CPU ends its turn and keeps the
// engine's default targets.
void Battle::ask_cpu(int request, int kind) {
    if (cpu_policy) {
        struct Memo_scope {
            bool& on;
            ~Memo_scope() { on = false; }
        } const scope{legal_memo_on_};
        legal_memo_on_ = true;
        legal_memo_side_ = -1;
        take_cpu_reply(request, cpu_policy(kind == 1 ? 0 : 1), kind);
        return;
    }
    const auto& to_child = S_d::toChild();
    const auto& to_main = S_d::toMain();
    if (!to_child || !to_main || to_child->closed()) {
        take_cpu_reply(request, Value(), kind);
        return;
    }
    const int cpu = 1 - B_d::player();
    if (!worker_ready_) {
        // A reply still in the channel belongs to an earlier battle.
        while (to_main->try_receive()) {
            battle_log("dropped a CPU reply left from an earlier battle");
            if (replies_owed > 0) --replies_owed;
        }
    }
    // The worker learns the CPU's Jewel once; an ability that turns the Jewel tells it again.
    if (!worker_ready_ || worker_gem_ != B_d::gem()[static_cast<std::size_t>(cpu)]) {
        to_child->send(cpu_request::kind0(cpu));
        worker_gem_ = B_d::gem()[static_cast<std::size_t>(cpu)];
        worker_ready_ = true;
    }
    const Value message = kind == 1 ? cpu_request::kind1(*ability, cpu) : cpu_request::kind2(*ability, cpu);
    if (message.is_null()) {
        take_cpu_reply(request, Value(), kind);  // no pending step: the default stands
        return;
    }
    to_child->send(message);
    ++replies_owed;
    poll_worker(request, kind, 0);
}

void Battle::poll_worker(int request, int kind, int frames) {
    if (request != cpu_requests || ended_) return;
    while (std::optional<Value> reply = S_d::toMain()->try_receive()) {
        const bool current = replies_owed <= 1;
        if (replies_owed > 0) --replies_owed;
        if (current) {
            take_cpu_reply(request, std::move(*reply), kind);
            return;
        }
        battle_log("dropped a CPU reply to an earlier request");
    }
    if (frames >= worker_patience_frames) {
        battle_log("the CPU worker did not answer request " + std::to_string(request));
        take_cpu_reply(request, Value(), kind);
        return;
    }
    wait(platform::Juggler::frame_micros / 1e6, [this, request, kind, frames] { poll_worker(request, kind, frames + 1); });
}

void Battle::take_cpu_reply(int request, Value entry, int kind) {
    if (request != cpu_requests || ended_ || B_d::end() || !B_d::surrender_enable()) {
        battle_log("dropped a CPU reply to request " + std::to_string(request) + " (current " +
                   std::to_string(cpu_requests) + ")");
        return;
    }
    const int cpu = 1 - B_d::player();
    std::string why;
    if (kind == 2) {
        // A target answer: [6, side, 0, target side, target place]; anything else keeps the default.
        const bool ok = entry.is_array() && entry.size() == 5 && entry[0] == 6 && check_entry(entry, &why);
        if (!ok) {
            if (!entry.is_null()) battle_log("CPU target answer " + entry.dump() + " refused; the default stands");
            ++refused_entries;
            entry = Value::array({6, cpu, 0, -1, -1});
        }
    } else {
        entry = steer_off_lava(std::move(entry), cpu);
        const bool turn_end = entry.is_array() && entry.size() == 5 && entry[0] == 2;
        const bool ok = turn_end || (entry.is_array() && entry.size() == 5 && entry[0] != 6 && entry[0] != 9 &&
                                     cpu_answer_legal(entry, cpu, &why));
        if (!ok) {
            if (!entry.is_null()) battle_log("CPU answer " + entry.dump() + " refused (" + why + "); its turn ends");
            ++refused_entries;
            entry = Value::array({2, 0, 0, 0, 0});
        }
    }
    // A turn end is logged in its one form, whoever wrote it.
    if (entry[0] == 2) entry = entry_value({2, 0, 0, 0, 0});
    write(std::move(entry));
}

// ---- digest -------------------------------------------------------------------------------------

std::string Battle::digest() {
    std::ostringstream o;
    o << "turn=" << B_d::now_turn();
    for (int s = 0; s < 2; ++s) {
        const std::size_t i = static_cast<std::size_t>(s);
        const Player_sprite* avatar = B_d::avatar(s);
        o << " |S" << s << " life=" << (avatar ? avatar->life() : 0) << " mana=" << B_d::mana_now()[i] << "/"
          << B_d::mana_max()[i] << "+" << B_d::static_mana()[i] << " soul=" << B_d::soul_now()[i]
          << " gem=" << B_d::gem_level()[i] << ":" << B_d::gem_cost()[i] << " hand=";
        std::vector<std::pair<int, int>> hand;
        for (const auto& c : B_d::hand_A[i])
            if (c) hand.emplace_back(c->total_card_number, c->card_number);
        std::sort(hand.begin(), hand.end());
        for (const auto& [id, n] : hand) o << id << ":" << n << ",";
        o << " deck=" << B_d::deck()[i].size();
        for (const int n : B_d::deck()[i]) o << "." << n;
        for (int c = 0; c < 3; ++c) {
            const Monster_sprite* m = B_d::monster(s, c);
            if (m)
                o << " c" << c << "=" << m->card_number << ":" << m->attack << "/" << m->health << "-" << m->damage;
        }
    }
    std::uint64_t h = 1469598103934665603ULL;
    for (const char ch : o.str()) h = (h ^ static_cast<unsigned char>(ch)) * 1099511628211ULL;
    std::ostringstream hex;
    hex << std::hex << h;
    return hex.str();
}

}  // namespace kolvex
