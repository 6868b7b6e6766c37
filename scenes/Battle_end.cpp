// Battle: the end of a battle, its rewards and the save record. A battle is scored, paid and saved
// once, whatever calls arrive later (a surrender in the closing pause, a late CPU reply).
#include <string>

#include "battle/Ability.h"
#include "battle/B_d.h"
#include "battle/battle_log.h"
#include "core/NumberText.h"
#include "core/S_d.h"
#include "scenes/Battle.h"
#include "scenes/Battle_menu.h"
#include "scenes/Battle_tutorial.h"

namespace kolvex {
namespace {

// Gold amounts for the single rewards. The CPU first-win gold is not here: it is read from the CPU
// table for the level that was beaten.
constexpr int tutorial_gold = 300;
constexpr int puzzle_gold = 200;
constexpr int daily_gold = 50;
// Positions in the saved "archive" list, where 0 means not yet completed and 1 completed.
constexpr std::size_t tutorial_slot = 3;
constexpr std::size_t puzzle_slot = 10;
constexpr int last_cpu = 11;
constexpr std::size_t cpu_gold_column = 13;  // + level: the first-win gold of that level
constexpr std::size_t cpu_name_column = 0;
constexpr std::size_t cpu_english_column = 2;

// Lenient read of a CPU table cell: a missing row or column gives an empty text, and a cell that
// is not a string comes back as its JSON text.
std::string cell_text(const Value& row, std::size_t column) {
    if (!row.is_array() || column >= row.size()) return "";
    const Value& v = row[column];
    return v.is_string() ? v.get<std::string>() : v.dump();
}

int cell_int(const Value& row, std::size_t column) {
    if (!row.is_array() || column >= row.size()) return 0;
    return NumberText::value_to_int(row[column]);
}

// Loads a saved list and pads it with zeros to at least size items, so the caller may index up to
// size - 1 even on a fresh record. A value that is not an array counts as empty, and a longer list
// keeps its tail. The padding reaches the record only when the caller saves the list.
Value saved_list(const std::string& key, std::size_t size) {
    Value v = S_d::load_data(key);
    if (!v.is_array()) v = Value::array();
    while (v.size() < size) v.push_back(0);
    return v;
}

}  // namespace

// Returns false and changes nothing once the battle is over or while either link is down.
// Otherwise the peer is told first, then the local side is marked as surrendered before the rules
// engine acts on it.
bool Battle::give_up() {
    if (B_d::end() || B_d::net_disconnect() || B_d::net_disconnect_enemy()) return false;
    if (online()) send_online("surrender");
    B_d::surrender()[static_cast<std::size_t>(B_d::player())] = true;
    ability->surrender();
    return true;
}

void Battle::game_end(int loser) {
    if (paid_) {
        battle_log("the battle already ended; a second end is ignored");
        return;
    }
    // Set before any reward or callback runs, so a call that comes back into game_end from one of
    // them stops at the test above.
    paid_ = true;
    ended_ = true;
    loser_ = loser;
    // Replies to anything asked before the end are dropped from now on.
    ++cpu_requests;
    ++local_requests_;
    // A replay pays nothing, saves nothing and builds no result text; it reports the loser and
    // leaves.
    if (S_d::replay()) {
        if (on_end) on_end(loser);
        leave_replay();
        return;
    }
    const bool english = S_d::english();
    const std::string dot = english ? "\n* " : "\n・";
    // A loser of -1 is a win for nobody. With the local player as 0, loser 1 gives a win and loser
    // 0 or -1 does not.
    const bool win = loser != -1 && loser != B_d::player();
    int owed = 0;
    // Pays what has been collected so far and resets it, so it can follow each reward without
    // paying an amount twice. Without a save record the amount is dropped, though its line stays
    // in the result text.
    auto pay = [&owed] {
        if (owed != 0 && S_d::has_save_record()) S_d::change_money(owed);
        owed = 0;
    };
    result_text.clear();

    if (!S_d::ai() && !S_d::tutorial() && !S_d::tumemasu()) {
        online_end_lines(loser, result_text, owed);
        // After a loss the online amount is paid at once. After a win it stays in owed and goes
        // out with the next bonus; with no loser it waits for the last pay below.
        if (loser == B_d::player()) pay();
    }

    if (S_d::tumemasu() && win) {
        Value archive = saved_list("archive", puzzle_slot + 1);
        // The puzzle reward is given once: the slot is marked and saved before the gold is paid,
        // and a later win finds it set.
        if (NumberText::value_to_int(archive[puzzle_slot]) == 0) {
            archive[puzzle_slot] = 1;
            if (S_d::has_save_record()) S_d::save_data({{"archive", archive}});
            result_text += dot + (english ? "Complete Tsumemasu " : "ツメマスクリア\u3000") + std::to_string(puzzle_gold) + "G";
            owed += puzzle_gold;
            pay();
        }
    }
    if (S_d::tutorial()) {
        Value archive = saved_list("archive", tutorial_slot + 1);
        archive[tutorial_slot] = 1;
        result_text += dot + (english ? "Complete tutorial " : "チュートリアルクリア\u3000") + std::to_string(tutorial_gold) + "G";
        owed += tutorial_gold;
        if (S_d::has_save_record()) S_d::save_data({{"archive", archive}});
        pay();
    }
    if (win && !S_d::tutorial() && !S_d::tumemasu()) {
        // The stored flag must be exactly true, so a record without it gives no daily bonus. It is
        // set to false after the payment, which closes the bonus for later wins.
        if (S_d::load_data("first_win") == Value(true)) {
            result_text += dot + (english ? "Daily win bonus " : "デイリーウィンボーナス\u3000") + std::to_string(daily_gold) + "G";
            owed += daily_gold;
            pay();
            if (S_d::has_save_record()) S_d::save_data({{"first_win", false}});
        }
        if (!S_d::ai()) {
            online_win_bonus(result_text, owed);
            pay();
        }
        if (S_d::ai()) {
            const int cpu = B_d::now_cpu();
            const int level = B_d::now_lv();
            Value win_cpu = saved_list("win_cpu", static_cast<std::size_t>(last_cpu + 1));
            const Value& rows = S_d::cpu_data();
            // Guards every index below: the opponent must lie in 0 to last_cpu and have a row in
            // the table. An unknown opponent is logged and earns no first-win bonus.
            const bool known = cpu >= 0 && cpu <= last_cpu && rows.is_array() && static_cast<std::size_t>(cpu) < rows.size();
            // win_cpu keeps a progress count per opponent. With 1 stored, a win at level 2 passes
            // (1 < 2), stores 2 and pays the gold in column 13 + 2 = 15; a second win at level 2
            // fails the test and pays nothing.
            if (known && NumberText::value_to_int(win_cpu[static_cast<std::size_t>(cpu)]) < level) {
                const Value& row = rows[static_cast<std::size_t>(cpu)];
                win_cpu[static_cast<std::size_t>(cpu)] = NumberText::value_to_int(win_cpu[static_cast<std::size_t>(cpu)]) + 1;
                const int gold = cell_int(row, cpu_gold_column + static_cast<std::size_t>(level));
                const std::string name = cell_text(row, english ? cpu_english_column : cpu_name_column);
                result_text += english ? "\n* Win bonus against level " + std::to_string(level) + " " + name + " " +
                                             std::to_string(gold) + "G"
                                       : "\n・" + name + "戦レベル" + std::to_string(level) + "初勝利ボーナス\u3000" +
                                             std::to_string(gold) + "G";
                if (S_d::has_save_record()) S_d::save_data({{"win_cpu", win_cpu}});
                owed += gold;
                pay();
                if (level == 1) {
                    result_text += english ? "\n* You can use " + name + "'s avatar now." : "\n・" + name + "を使用できるようになりました";
                    // The last opponent has no successor, and the table may be shorter than
                    // last_cpu + 1 rows, so both are tested before the next name is read.
                    if (cpu < last_cpu && static_cast<std::size_t>(cpu + 1) < rows.size()) {
                        const std::string next = cell_text(rows[static_cast<std::size_t>(cpu + 1)],
                                                           english ? cpu_english_column : cpu_name_column);
                        result_text += english ? "\n* You can fight with " + next + " now." : "\n・" + next + "と戦えるようになりました";
                    }
                }
            } else if (!known) {
                battle_log("CPU opponent " + std::to_string(cpu) + " is not in the CPU table; no first-win bonus");
            }
        }
    }
    // Pays what no branch above has paid, such as the online amount of a battle without a loser;
    // otherwise owed is already 0 and this does nothing.
    pay();
    // Money and records are settled before the menu, the tutorial and the end callback hear of the
    // result.
    if (menu) menu->show_result(loser, result_text);
    if (tutorial) tutorial->result_shown();
    if (on_end) on_end(loser);
}

}  // namespace kolvex
