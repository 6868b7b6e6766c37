// Title: battle set-up for CPU, tutorial, puzzle and replay battles, the battle reset and the reveal.
//
// The home goes behind the black cover (0.3 s, held 0.05 s); with the cover opaque the tab and the
// menu bar go, B_d gets its battle-start values, the sides are filled for the mode and the battle
// screen is built at the bottom of "back"; its reveal fades the cover out from the second frame
// after load_ready, and then the battle starts.
#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>

#include "battle/B_d.h"
#include "battle/Board_rules.h"
#include "core/NumberText.h"
#include "core/S_d.h"
#include "platform/clock/Juggler.h"
#include "platform/clock/Transitions.h"
#include "platform/log/Log.h"
#include "scenes/Battle.h"
#include "scenes/Replay_record.h"
#include "scenes/Title.h"
#include "utls/SoundManagerS.h"
#include "utls/Sfmt.h"
#include "utls/Toolkit.h"
#include "utls/card_rules.h"

namespace kolvex {
namespace {

constexpr double cover_in = 0.3;
constexpr double cover_hold = 0.05;
constexpr double cover_out = 0.3;
constexpr std::size_t cpu_name_column = 0;
constexpr std::size_t cpu_gem_column = 1;
constexpr std::size_t cpu_face_column = 3;
constexpr std::size_t cpu_bonus_column = 3;  // + level
constexpr std::size_t cpu_deck_column = 18;  // + level
constexpr int seeds = 10000;

// A table cell or record value as integers: a list, one number, or a "."-separated text.
std::vector<int> int_list(const Value& v) {
    std::vector<int> out;
    if (v.is_array()) {
        for (const Value& x : v) out.push_back(NumberText::value_to_int(x));
    } else if (v.is_number()) {
        out.push_back(NumberText::value_to_int(v));
    } else if (v.is_string()) {
        std::stringstream in(v.get<std::string>());
        std::string item;
        while (std::getline(in, item, '.'))
            if (!item.empty()) out.push_back(NumberText::to_int(item));
    }
    return out;
}

// A count list over the card table: `counts` cut or padded with zeros to one entry per row,
// negative counts read as 0.
std::vector<int> card_counts(const Value& counts) {
    const std::size_t rows = S_d::card_data().size();
    std::vector<int> out = int_list(counts);
    out.resize(rows, 0);
    for (int& n : out) n = std::max(n, 0);
    return out;
}

int jewel_of(const Value& v, const char* what) {
    const int gem = NumberText::value_to_int(v);
    if (gem >= 0 && gem <= 4) return gem;
    platform::Log::warning(std::string("Title: ") + what + " Jewel " + v.dump() + " is no Jewel; ruby is used");
    return 2;
}

std::string text_of(const Value& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_null()) return "";
    return v.dump();
}

double platform_fraction() {
    if (Title::platform_random) return std::clamp(Title::platform_random(), 0.0, std::nextafter(1.0, 0.0));
    thread_local std::mt19937 engine{std::random_device{}()};
    return std::uniform_real_distribution<double>(0.0, 1.0)(engine);
}

void fade(const std::string& sound_name, double volume, double seconds) {
    if (SoundManagerS* sound = Toolkit::sound()) sound->tweenVolume(sound_name, volume, seconds);
}

}  // namespace

void Title::battle_start() {
    if (battle_busy_ || battle || ending_) {
        platform::Log::warning("Title: battle_start while a battle is being set up or running; ignored");
        return;
    }
    battle_busy_ = true;
    fade("menu", 0, 1);
    black_screen->alpha = 0;
    add_child(black_screen);
    Toolkit::clock().tween(black_screen.get(), cover_in).animate(black_screen->alpha, 1).on_complete([this] {
        battle_start_1();
    });
}

void Title::battle_start_1() {
    black_screen->alpha = 1;
    Toolkit::clock().delayed_call(this, cover_hold, [this] { battle_start_2(); });
}

void Title::battle_start_2() {
    destroy_before();
    if (auto menu = s_sprite("menu")) menu->remove_from_parent();
    battle_reset();
    if (S_d::replay()) replay_setup();
    else cpu_setup();
}

void Title::battle_reset() {
    B_d::battle_reset();
    // What the last battle left in its working fields must not steer the next one: a pending
    // target, discard or pick, the CPU pacing flags, a queued added card, an awakening or dash
    // whose sound was never asked for. The doll and resonance flags are set before every use.
    B_d::marigan_rest(0);
    B_d::now_targeting(-1);
    B_d::now_destroying({});
    B_d::now_discarding(-1);
    B_d::selecting_type(0);
    B_d::now_card_cost(0);
    B_d::enemy_pick(-1);
    B_d::enemy_pick_count(-1);
    B_d::enemy_pick_reset(false);
    B_d::other_wait(false);
    B_d::draw_wait(false);
    B_d::blocker_power(false);
    B_d::soul_delay(false);
    B_d::awake(false);
    B_d::yakudo(false);
    B_d::add_card_A({Value::array(), Value::array()});
}

void Title::apply_bonus_codes(const Value& codes) {
    const board_rules::Cpu_bonus bonus = board_rules::cpu_bonus(int_list(codes));
    B_d::add_skill(bonus.add_skill);
    B_d::mana_max()[static_cast<std::size_t>(1 - B_d::player())] += bonus.mana_raise;
}

void Title::cpu_setup() {
    S_d::ai(true);
    S_d::marigan(true);
    B_d::no_draw(true);
    S_d::connect_type("cpu");
    B_d::player(platform_fraction() < 0.5 ? 0 : 1);
    B_d::seed(static_cast<int>(platform_fraction() * seeds));
    S_d::random(std::make_shared<Sfmt>(B_d::seed()));
    // The tutorial and the puzzle are always played from side 0 (the battle screen sets it again):
    // the CPU's bonuses must land on side 1, not on the player.
    if (S_d::tutorial() || S_d::tumemasu()) B_d::player(0);
    const auto own = static_cast<std::size_t>(B_d::player());
    const auto cpu = static_cast<std::size_t>(1 - B_d::player());

    const Value decks = S_d::load_data("deck");
    const int number = NumberText::value_to_int(S_d::load_data("deck_number"));
    Value deck;
    if (decks.is_array() && number >= 0 && static_cast<std::size_t>(number) < decks.size()) deck = decks[static_cast<std::size_t>(number)];
    if (!deck.is_array() || deck.size() < 2) {
        platform::Log::warning("Title: the chosen deck " + std::to_string(number) + " is missing; an empty deck is used");
        deck = Value::array({2, Value::array(), ""});
    }
    B_d::moto_deck()[own] = card_counts(deck[1]);
    B_d::gem()[own] = jewel_of(deck[0], "the chosen deck's");
    B_d::character()[own] = NumberText::value_to_int(S_d::load_data("chara"));
    B_d::name()[own] = text_of(S_d::load_data("player_name"));

    const Value& rows = S_d::cpu_data();
    const int row_number = B_d::now_cpu();
    const int level = std::clamp(B_d::now_lv(), 1, 5);
    Value row = Value::array();
    if (rows.is_array() && row_number >= 0 && static_cast<std::size_t>(row_number) < rows.size())
        row = rows[static_cast<std::size_t>(row_number)];
    else
        platform::Log::error("Title: no CPU row " + std::to_string(row_number) + "; the CPU side has no deck");
    const auto cell = [&row](std::size_t column) { return row.is_array() && column < row.size() ? row[column] : Value(); };
    B_d::moto_deck()[cpu] =
        board_rules::cpu_deck_counts(int_list(cell(cpu_deck_column + static_cast<std::size_t>(level))), S_d::card_data().size());
    B_d::character()[cpu] = NumberText::value_to_int(cell(cpu_face_column));
    B_d::gem()[cpu] = jewel_of(cell(cpu_gem_column), "the CPU's");
    B_d::name()[cpu] = text_of(cell(cpu_name_column));
    S_d::cpu_string("cpu_" + std::to_string(row_number) + "_" + std::to_string(level));
    apply_bonus_codes(cell(cpu_bonus_column + static_cast<std::size_t>(level)));
    make_battle();
}

void Title::replay_setup() {
    S_d::ai(false);
    S_d::marigan(true);
    B_d::no_draw(true);
    S_d::connect_type("rate");
    const Value& rows = S_d::replay_A();
    std::string why = "no replay record";
    if (!rows.is_array() || rows.empty() || !Replay_record::check(rows.back(), &why)) {
        platform::Log::error("Title: the replay record cannot be played (" + why + "); back to the home screen");
        S_d::replay(false);
        battle_busy_ = false;
        ending_ = true;
        home_again();
        return;
    }
    const Value record = Replay_record::decoded(rows.back());
    const auto field = [&record](const std::string& key) { return record.contains(key) ? record[key] : Value(); };
    B_d::seed(std::clamp(NumberText::value_to_int(field("seed")), 0, seeds - 1));
    S_d::random(std::make_shared<Sfmt>(B_d::seed()));
    const Value own_id = S_d::load_data("id");
    B_d::player(!own_id.is_null() && text_of(field("p1_id")) == text_of(own_id) ? 1 : 0);
    for (std::size_t s = 0; s < 2; ++s) {
        const std::string p = "p" + std::to_string(s) + "_";
        B_d::moto_deck()[s] = card_counts(field(p + "deck"));
        B_d::character()[s] = NumberText::value_to_int(field(p + "chara"));
        B_d::gem()[s] = jewel_of(field(p + "jewel"), "a replay's");
        B_d::name()[s] = text_of(field(p + "name"));
        B_d::rate()[s] = NumberText::value_to_int(field(p + "rate"));
    }
    const Value log = field("phase");
    B_d::phase(log.is_array() ? log : Value::array());
    B_d::replay_win(NumberText::value_to_int(field("win")));
    S_d::connect_type(text_of(field("name")).rfind('r', 0) == 0 ? "rate" : "free");
    make_battle();
}

void Title::make_battle() {
    battle = std::make_shared<Battle>();
    // The result panel's way out, and a replay's end, come back here.
    battle->on_exit = [this] { battle_end(); };
    std::shared_ptr<New_Sprite> root = B_d::total_sprite();
    if (root) s_sprite("back")->add_child_at(root, 0);
    if (mode_A.empty()) mode_A.resize(1);
    mode_A[0] = root;
    // The battle is built: reveal it (the battle screen's constructor hands over here).
    load_ready();
}

void Title::load_ready() {
    if (ending_) return;
    count = 1;
    attach_frame(reveal_id_, [this] { load_ready_2(); });
}

void Title::load_ready_2() {
    if (count == 0) {
        add_child(black_screen);
        Toolkit::clock()
            .tween(black_screen.get(), cover_out, platform::Transitions::ease_out)
            .animate(black_screen->alpha, 0)
            .on_complete([this] { load_ready_3(); });
        detach_frame(reveal_id_);
    }
    --count;
}

void Title::load_ready_3() {
    black_screen->remove_from_parent();
    if (battle) battle->load_ready_2();
}

}  // namespace kolvex
