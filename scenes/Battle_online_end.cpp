// Battle: the online part of the game end (not in replays): the rating settled and told, the room
// battles' daily bonus limit, the player-battle bonuses and the win milestones of each kind. The
// records and the backend's clean-up are the owner's (on_end: the hub, or the duel's device).
#include <random>
#include <string>

#include "battle/B_d.h"
#include "battle/Player_sprite.h"
#include "core/NumberText.h"
#include "core/S_d.h"
#include "network/Online_record.h"
#include "scenes/Battle.h"

namespace kolvex {
namespace {

constexpr std::size_t room_bonus_opponents = 3;  // a fourth room opponent of the day still earns
constexpr int player_win_gold = 20;
constexpr int battle_bonus_gold = 10;
constexpr int battle_bonus_per_turn = 5;

struct Milestone {
    int count;   // the won count after this win
    int before;  // what the kind's archive slot must hold
    int gold;
    const char* ordinal_en;
};
// Each before repeats the count of the row above, so a kind's milestones are earned in order: a
// slot holding 10 matches the 30 row and no other.
constexpr Milestone milestones[] = {{1, 0, 200, "1st"}, {10, 1, 100, "10th"}, {30, 10, 100, "30th"},
                                    {50, 30, 100, "50th"}, {100, 50, 100, "100th"}};

struct Kind_words {
    const char* key;
    std::size_t slot;
    const char* ja;
    const char* en;
};
// Any kind other than rate and free gets the room match words and slot 2.
Kind_words kind_words(const std::string& kind) {
    if (kind == "rate") return {"battle_rate", 0, "ランク戦", "Ranked match"};
    if (kind == "free") return {"battle_free", 1, "フリー戦", "Free match"};
    return {"battle_friend", 2, "フレンド戦", "Room match"};
}

// Missing places are filled with 0 and a value that is not an array starts again as an empty one,
// so callers may index below size unchecked. The padding is saved only if the caller stores the
// result.
Value padded(const std::string& key, std::size_t size) {
    Value v = S_d::load_data(key);
    if (!v.is_array()) v = Value::array();
    while (v.size() < size) v.push_back(0);
    return v;
}

int saved_rate() { return NumberText::value_to_int(S_d::load_data("rate")); }

std::string signed_text(int n) { return n >= 0 ? "+" + std::to_string(n) : std::to_string(n); }

// The engine is seeded from random_device and kept apart from the battle's shared generator, so
// this roll takes no draw out of the sequence a replay repeats.
double platform_fraction() {
    thread_local std::mt19937 engine{std::random_device{}()};
    return std::uniform_real_distribution<double>(0.0, 1.0)(engine);
}

}  // namespace

// Appends to text and adds to owed without crediting the gold itself. With loser -1 both won and
// lost are false, so a draw earns no gold but still takes a place in the room opponents' list.
void Battle::online_end_lines(int loser, std::string& text, int& owed) {
    const bool english = S_d::english();
    const std::string dot = english ? "\n* " : "\n・";
    const int P = B_d::player();
    const bool ranked = S_d::connect_type() == "rate";
    const int start = B_d::rate()[static_cast<std::size_t>(P)];
    const bool won = loser != -1 && loser != P;
    const bool lost = loser == P;
    const bool saved = S_d::has_save_record();
    if (ranked && won) {
        const int now = network::rates_after("rate", loser, B_d::rate())[static_cast<std::size_t>(P)];
        text += dot + (english ? "Your rate " + signed_text(now - start) : "レートが " + signed_text(now - start) + " 変化しました");
        if (saved) S_d::set_rate(now);
    }
    // The first room opponents of a day earn the bonuses; the login empties the list each day.
    bool bonus = true;
    if (S_d::connect_type() == "friend" && saved) {
        Value met = S_d::load_data("friend_id");
        if (!met.is_array()) met = Value::array();
        // The size is tested before the push: a list of 3 still passes and grows to 4, the next
        // battle finds 4 and earns nothing. Opponents are not compared, so meeting the same one
        // twice takes two places.
        if (met.size() > room_bonus_opponents) {
            bonus = false;
        } else {
            met.push_back(B_d::player_id()[static_cast<std::size_t>(1 - P)]);
            S_d::save_data({{"friend_id", met}});
        }
    }
    if (won) {
        if (bonus) {
            owed += player_win_gold;
            text += dot + (english ? "Win bonus against player 20G" : "対人戦勝利ボーナス\u300020G");
        } else {
            text += dot + (english ? "You can't take bonus at room match today." : "ルームマッチでのボーナス分は終了しました");
        }
    } else if (lost) {
        // A loss is not computed here: the change shown is the saved rating less the starting one,
        // so 1488 saved against a start of 1500 reads -12.
        if (ranked)
            text += dot + (english ? "Your rate " + signed_text(saved_rate() - start)
                                   : "レートが " + signed_text(saved_rate() - start) + " 変化しました");
    } else if (ranked) {
        if (saved) S_d::set_rate(start);
        text += dot + (english ? "Your rate did not change." : "引分のためレートは変わりません");
    }
    if (lost && bonus) {
        int damage = 0;
        for (int s = 0; s < 2; ++s)
            if (const Player_sprite* avatar = B_d::avatar(s)) damage += avatar->damage;
        // The sum works as a percentage: turn 8 with 20 damage over both avatars gives 60, which
        // beats about 60 rolls in 100. Above 100 the bonus is certain.
        if (battle_bonus_per_turn * B_d::now_turn() + damage > platform_fraction() * 100) {
            owed += battle_bonus_gold;
            text += dot + (english ? "Battle bonus 10G" : "バトルボーナス\u300010G");
        }
    }
}

// Counts a win on each call without looking at the outcome, so it must run once per battle and
// only after a win.
void Battle::online_win_bonus(std::string& text, int& owed) {
    if (!S_d::has_save_record()) return;
    const bool english = S_d::english();
    const Kind_words k = kind_words(S_d::connect_type());
    Value pair = padded(k.key, 2);
    const int wins = NumberText::value_to_int(pair[1]) + 1;
    pair[1] = wins;
    S_d::save_data({{k.key, pair}});
    Value archive = padded("archive", k.slot + 1);
    for (const Milestone& m : milestones) {
        // The archive slot keeps a milestone from paying twice: the 10th win pays 100 only while
        // the slot holds 1, and then sets it to 10.
        if (wins != m.count || NumberText::value_to_int(archive[k.slot]) != m.before) continue;
        archive[k.slot] = m.count;
        owed += m.gold;
        const std::string gold = std::to_string(m.gold) + "G";
        text += english ? "\n* " + std::string(k.en) + " " + m.ordinal_en + " win bonus " + gold
                        : "\n・" + std::string(k.ja) + (m.count == 1 ? "初勝利" : std::to_string(m.count) + "勝") +
                              "ボーナス\u3000" + gold;
    }
    S_d::save_data({{"archive", archive}});
}

}  // namespace kolvex
