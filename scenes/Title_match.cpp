// Title: the online battle from the matched handshake to its end. The prepared battle screen is
// built behind the battle tab; once both screens are ready the battle is counted, a ranked loss is
// booked in advance, and the screen replaces the tab behind the black cover. At its end (the
// battle screen's game end has settled the rating and the bonuses) the online records are left
// (network/Online_record); the result panel's way out returns to the battle tab like every battle.
#include "scenes/Title_match.h"

#include <algorithm>
#include <ctime>
#include <random>

#include "battle/B_d.h"
#include "core/NumberText.h"
#include "core/S_d.h"
#include "network/Matching_battle.h"
#include "network/Online_record.h"
#include "platform/clock/Juggler.h"
#include "platform/clock/Transitions.h"
#include "platform/log/Log.h"
#include "scenes/Battle.h"
#include "scenes/Battle_stamps.h"
#include "scenes/Battling.h"
#include "scenes/Title.h"
#include "utls/SoundManagerS.h"
#include "utls/Toolkit.h"

namespace kolvex {
namespace {

// The cover starts to fade in 1 s after the start, is opaque at 1.3 s, and after the swap clears
// again within 0.05 s.
constexpr double swap_delay = 1;
constexpr double cover_in = 0.3;
constexpr double cover_out = 0.05;

// Slot 0 of mode_A holds the shown screen. The result is null when the list is empty, the slot is
// null or another screen is there, and the callers then do nothing.
Battling* visible_tab(Title& title) {
    return title.mode_A.empty() ? nullptr : dynamic_cast<Battling*>(title.mode_A[0].get());
}

std::string text_of(const Value& v) { return v.is_string() ? v.get<std::string>() : std::string(); }

// The save key of the kind's [battles, wins] pair.
std::string pair_key() {
    // A kind other than "rate" and "free", an empty one included, is counted under battle_friend.
    const std::string& kind = S_d::connect_type();
    return "battle_" + std::string(kind == "rate" || kind == "free" ? kind : "friend");
}

Value saved_pair() {
    Value pair = S_d::load_data(pair_key());
    // An entry that is not an array becomes [0, 0] and a short [5] becomes [5, 0], so callers may
    // index both places.
    if (!pair.is_array()) pair = Value::array();
    while (pair.size() < 2) pair.push_back(0);
    return pair;
}

int local_hour() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_hour;
}

}  // namespace

// ---- the matchmaker's host ------------------------------------------------------------------------

network::Handshake Title_match_host::saved_record(std::size_t card_count) {
    network::Handshake h;
    h.device = network::field_text(S_d::device().empty() ? "desktop" : S_d::device());
    const Value decks = S_d::load_data("deck");
    const int number = NumberText::value_to_int(S_d::load_data("deck_number"));
    Value deck;
    // A negative number or one past the last deck leaves the deck null, which below yields Jewel 2
    // and a zero for every card.
    if (decks.is_array() && number >= 0 && static_cast<std::size_t>(number) < decks.size())
        deck = decks[static_cast<std::size_t>(number)];
    h.jewel = deck.is_array() && !deck.empty() ? std::clamp(NumberText::value_to_int(deck[0]), 0, 4) : 2;
    h.deck = Value::array();
    const Value counts = deck.is_array() && deck.size() > 1 ? deck[1] : Value::array();
    // The list gets exactly card_count entries whatever was saved: with four cards, counts of [2,
    // -1, 3] give [2, 0, 3, 0].
    for (std::size_t i = 0; i < card_count; ++i)
        h.deck.push_back(counts.is_array() && i < counts.size() ? std::max(0, NumberText::value_to_int(counts[i])) : 0);
    h.chara = NumberText::value_to_int(S_d::load_data("chara"));
    h.name = network::field_text(text_of(S_d::load_data("player_name")));
    h.rate = NumberText::value_to_int(S_d::load_data("rate"));
    h.battle_times = NumberText::value_to_int(saved_pair()[0]);
    h.player_id = text_of(S_d::load_data("id"));
    return h;
}

network::Search Title_match_host::saved_search(int hour) {
    network::Search s;
    s.both_battle = S_d::both_battle();
    s.battle_password = S_d::battle_password();
    s.before_opponent = S_d::before_opponent();
    s.own_rate = NumberText::value_to_int(S_d::load_data("rate"));
    s.window = network::rate_window(S_d::load_data("battle_match"), hour);
    const Value league = S_d::load_data("league");
    s.league = league.is_array() ? league : Value::array();
    return s;
}

// The hub keeps the ownership; the pointer is null until the build and again once the battle is
// dropped or left.
Battle* Title_match_host::online_battle() { return title_.battle.get(); }
void Title_match_host::network_error() { title_.network_error(); }
void Title_match_host::cancel_ok() { title_.cancel_ok(); }
void Title_match_host::waiting_opponent() { title_.waiting_opponent(); }
void Title_match_host::send_message(const std::string& payload) { S_d::send_message(payload); }
void Title_match_host::challenge_set() { S_d::challenge_set(); }
network::Search Title_match_host::search_values() { return saved_search(local_hour()); }
network::Handshake Title_match_host::own_record() { return saved_record(card_count()); }

void Title_match_host::set_battle_data(const network::Handshake& own, const network::Handshake& peer) {
    // The state is filled first because making_game starts the wait that ends in building the
    // Battle.
    fill_battle_state(own, peer);
    title_.making_game();
}

bool Title_match_host::game_ready() { return title_.game_ready; }
void Title_match_host::start_net_battle() { title_.start_net_battle(); }

int Title_match_host::random_below(int n) {
    if (n <= 1) return 0;
    // The clamp covers a source that returns exactly 1: with n = 5 the product 5 becomes 4, the
    // highest allowed result.
    if (Title::platform_random) return std::clamp(static_cast<int>(Title::platform_random() * n), 0, n - 1);
    thread_local std::mt19937 engine{std::random_device{}()};
    return std::uniform_int_distribution<int>(0, n - 1)(engine);
}

// mode_A has two slots while the battle waits behind the tab and one after the swap, so a battle
// together with a size of 1 means its screen has taken the tab's place.
void Title_match_host::got_emotion(int stamp) {
    // A stamp that arrives before the battle screen shows has nothing to show it on.
    if (Battle* b = online_battle(); b && b->stamps && title_.mode_A.size() == 1) b->stamps->got_emotion(stamp);
}

void Title_match_host::peer_surrender() {
    if (title_.mode_A.size() > 1) {
        platform::Log::warning("online", "a surrender before the battle screen was shown; dropped");
        return;
    }
    Online_battle_host::peer_surrender();
}

bool Title_match_host::active() { return B_d::active(); }
bool Title_match_host::own_link_down() { return B_d::net_disconnect(); }

// ---- the hub's online battle ----------------------------------------------------------------------

void Title::network_error() {
    if (Battling* tab = visible_tab(*this)) tab->network_error();
}

void Title::cancel_ok() {
    if (Battling* tab = visible_tab(*this)) tab->cancel_ok();
}

void Title::waiting_opponent() {
    if (Battling* tab = visible_tab(*this)) {
        tab->waiting_for_opponent();
        tab->found_opponent();
    }
}

void Title::build_online_battle() {
    // A match that ended while the build waited (cancel, lost link) builds nothing.
    const int state = S_d::battle_mode();
    // Only the two prepared-match stages may build, and a battle that already exists is never
    // replaced here.
    if ((state != 2 && state != 12) || battle) return;
    // Cleared before execution(true) below, which can start this battle at once when the peer is
    // already ready; the callbacks are set before it for the same reason.
    net_started_ = false;
    battle = std::make_shared<Battle>();
    battle->on_exit = [this] { battle_end(); };
    battle->on_end = [this](int loser) { online_end(loser); };
    battle->send_online = [](const std::string& payload) { S_d::send_message(payload); };
    if (battle->stamps) battle->stamps->send_emotion = [this](int n) { send_emotion(n); };
    if (mode_A.size() < 2) mode_A.resize(2);
    mode_A[1] = B_d::total_sprite();
    execution(true);
}

// Undoes build_online_battle for a match cancelled before its start. A started battle is left
// alone, since it ends through battle_end.
void Title::drop_prepared_battle() {
    if (!battle || net_started_) return;
    battle.reset();  // disposes its board
    mode_A.resize(1);
}

// Sends one kind of message per call, tested in this order: ready, mulligan list, surrender, and
// otherwise the battle's own tail.
void Title::execution(bool start, const Value* marigan, bool surrender) {
    if (start) {
        game_ready = true;
        // If the peer was ready first, the battle starts here. Otherwise the start is left to a
        // later call of start_net_battle through the host, and net_started_ lets only one of the
        // two take effect.
        if (match_battle && match_battle->game_enemy_ready()) start_net_battle();
        S_d::send_message("ready");
        return;
    }
    if (!battle) return;
    // A list passed outside phase 2 is not sent; the call then goes on as if there were none.
    if (marigan && B_d::now_phase() == 2) {
        S_d::send_message(std::string("marigan") + network::kSeparator + marigan->dump());
        return;
    }
    if (surrender) {
        S_d::send_message("surrender");
        return;
    }
    battle->send_tail();
}

void Title::send_emotion(int stamp) { S_d::send_message("emotion" + std::string(network::kSeparator) + std::to_string(stamp)); }

void Title::start_net_battle() {
    // Without this guard a second call would count the battle and book the ranked loss twice.
    if (net_started_ || !battle) return;
    net_started_ = true;
    // From stage 20 on, Title_online answers a lost link by watching for a reconnection instead of
    // ending the match.
    S_d::battle_mode(20);
    Value pair = saved_pair();
    // Only the battles rise here and the wins stay: [12, 7] becomes [13, 7].
    pair[0] = NumberText::value_to_int(pair[0]) + 1;
    S_d::save_data({{pair_key(), pair}});
    if (S_d::connect_type() == "rate") {
        const auto P = static_cast<std::size_t>(B_d::player());
        // The change is computed from the two rates of the battle state but added to the saved
        // rate: 1500 with a loss entry of -16 is stored as 1484. P must be 0 or 1 so that 1 - P
        // names the other side.
        const int booked = NumberText::value_to_int(S_d::load_data("rate")) + S_d::rate_calc(B_d::rate()[P], B_d::rate()[1 - P])[1];
        S_d::set_rate(booked);
    }
    net_battle_start();
}

void Title::net_battle_start() {
    if (SoundManagerS* sound = Toolkit::sound()) {
        sound->tweenVolume("menu", 0, 1);
        if (sound->soundIsAdded("battle_start")) sound->playSound("battle_start");
    }
    // Made clear before it joins the display, so the cover cannot flash during the delay.
    black_screen->alpha = 0;
    add_child(black_screen);
    Toolkit::clock()
        .tween(black_screen.get(), cover_in, platform::Transitions::linear)
        .delay(swap_delay)
        .animate(black_screen->alpha, 1)
        .on_complete([this] { net_battle_start_1(); });
}

// Runs behind the opaque cover. Erasing slot 0 moves the battle screen from slot 1 into it, which
// is also the sign by which got_emotion and peer_surrender know that the screen has been swapped
// in.
void Title::net_battle_start_1() {
    destroy_before();
    if (auto menu = s_sprite("menu")) menu->remove_from_parent();
    if (!mode_A.empty()) mode_A.erase(mode_A.begin());
    // The battle may have gone during the cover's delay. One null slot is then left, which
    // visible_tab accepts, and the cover is taken off so that it does not block the view.
    if (mode_A.empty() || !mode_A[0] || !battle) {
        platform::Log::error("Title: the online battle screen is missing at the swap; back home");
        mode_A.assign(1, nullptr);
        black_screen->remove_from_parent();
        return;
    }
    s_sprite("back")->add_child_at(mode_A[0], 0);
    battle->load_ready_2();
    Toolkit::clock()
        .tween(black_screen.get(), cover_out, platform::Transitions::linear)
        .animate(black_screen->alpha, 0)
        .on_complete([this] { black_screen->remove_from_parent(); });
}

// Called through on_end while the Battle still exists; the object itself goes later, when on_exit
// leads to battle_end.
void Title::online_end(int loser) {
    S_d::challenge_win();
    S_d::room_id(nullptr);
    // Leaving stage 20 keeps a link lost on the result panel from starting the reconnection watch.
    S_d::battle_mode(-2);
    network::post_records(loser, S_d::config(7), S_d::config(13), network::replay_date_now());
}

}  // namespace kolvex
