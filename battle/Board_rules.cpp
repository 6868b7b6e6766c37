/*
 * Turns plain battle values into what the views show or start from: costs, colours, picture names,
 * a prompt plan, shout letters and CPU set-up values. The functions keep no state between calls
 * and do not call each other; some also log input they cannot use. The prompt logic first decides
 * whether a request counts at all, then takes a replay path or a live path, and it recognises
 * repeats only through the now_message handed in.
 */
#include "battle/Board_rules.h"

#include <algorithm>
#include <array>

#include "battle/Board_layout.h"
#include "battle/Unit_record.h"
#include "battle/battle_log.h"
#include "platform/utf8.h"
#include "utls/card_rules.h"

namespace kolvex::board_rules {

namespace {
constexpr std::size_t gem_cost_column = 4;
constexpr int fallback_gem_cost = 2;
}  // namespace

int table_gem_cost(const Value& gem_row, int level) {
    // The level's entry of the cost list, read in place (a settle asks this for both sides); an
    // entry that is not a number counts 0, as everywhere a table list is read.
    const bool listed = gem_row.is_array() && gem_cost_column < gem_row.size() && gem_row[gem_cost_column].is_array();
    const std::size_t count = listed ? gem_row[gem_cost_column].size() : 0;
    // The negative test comes first because the cast would turn -1 into a huge index. A row
    // without the list has count 0, so every level falls back.
    if (level < 0 || static_cast<std::size_t>(level) >= count) {
        battle_log("Jewel row has no cost for level " + std::to_string(level) + "; using 2");
        return fallback_gem_cost;
    }
    const Value& cost = gem_row[gem_cost_column][static_cast<std::size_t>(level)];
    return cost.is_number() ? cost.get<int>() : 0;
}

int start_gem_cost(int table_cost, const std::vector<int>& default_skill) {
    const auto holds = [&](int id) {
        return std::find(default_skill.begin(), default_skill.end(), id) != default_skill.end();
    };
    // The reductions add up, but a repeated id counts once: cost 4 with 290 and 53 gives 4 - 1 - 2
    // = 1, and cost 2 with the same two stops at 0.
    int cost = table_cost;
    if (holds(290)) cost -= 1;
    if (holds(291)) cost -= 2;
    if (holds(53)) cost -= 2;
    return std::max(0, cost);
}

std::string gem_cost_colour(int table_cost, int cost) {
    if (table_cost > cost) return "green";
    if (table_cost < cost) return "red";
    return "white";
}

std::string_view deck_picture(int cards_left) {
    if (cards_left > 20) return "card_back_3";
    if (cards_left >= 7) return "card_back_2";
    if (cards_left >= 1) return "card_back_1";
    return "card_back_4";
}

Prompt_plan plan_prompt(int N, const Prompt_context& ctx) {
    Prompt_plan plan;
    plan.number = N;
    // Three requests leave the prompt alone: a repeat of the current one (except 101, whose named
    // mover may differ), a number below 100 during a replay, and anything once a prompt above 103
    // is up, even a clear. The plan still carries N in number, so read kind first.
    if ((N == ctx.now_message && N != 101) || (ctx.replay && N < 100) || ctx.now_message > 103)
        return plan;  // keep

    if (ctx.replay) {
        struct Replay_prompt {
            int image;
            double x;
            double english_x;
        };
        static constexpr std::array<Replay_prompt, 7> table{{
            {36, 290, 260}, {40, 240, 240}, {41, 280, 265}, {37, 295, 295},
            {38, 295, 275}, {39, 280, 260}, {42, 240, 240}}};
        if (N < 101 || N > 107) {
            battle_log("no replay prompt " + std::to_string(N));
            plan.kind = Prompt_plan::Kind::clear;
            return plan;
        }
        // Row 0 belongs to 101, so N 104 reads row 3: message_37 at x 295 in both languages.
        const auto& row = table[static_cast<std::size_t>(N - 101)];
        plan.kind = Prompt_plan::Kind::show;
        plan.image = "message_" + std::to_string(row.image);
        plan.x = ctx.english ? row.english_x : row.x;
        plan.fade_in = !(N == 101 && ctx.now_message == 101);
        // Gives the other side only for a winner of 0 or 1. A replay_win of 2 gives -1 and one of
        // -1 gives 2, which the range test below reduces to no name.
        const int loser = 1 - ctx.replay_win;
        switch (N) {
            case 101: plan.name_side = ctx.mover; break;
            case 103: plan.name_side = 0; break;
            case 104:
            case 105: plan.name_side = loser; break;
            case 106: plan.name_side = ctx.replay_win; break;
            default: break;
        }
        if (plan.name_side != 0 && plan.name_side != 1) plan.name_side = -1;  // a draw names nobody
        return plan;
    }

    if (N == -1) {
        plan.kind = Prompt_plan::Kind::clear;
        return plan;
    }
    plan.kind = Prompt_plan::Kind::show;
    const bool local_moves = ctx.mover == ctx.player;
    int shown = N;
    // Only the picture changes here: number stays 0, so a later request is compared with 0, not
    // with 1, 2 or 46.
    if (N == 0) {
        shown = local_moves ? (ctx.tumemasu ? 46 : 1) : 2;
        plan.blink = shown == 2 && !ctx.cpu;
    } else if (N == 24) {
        plan.blink = true;
    } else if (N == 19 || N == 21 || N == 45) {
        plan.blink = !local_moves && !ctx.cpu;
    }
    plan.fade_in = !plan.blink;
    plan.image = "message_" + std::to_string(shown);
    return plan;
}

double prompt_rest_scale(double texture_width) {
    const double scale = board_layout::prompt_scale;
    // With a scale of 0.45 and a limit of 300, a texture 800 wide would take 360 and gets 300 /
    // 800 = 0.375; one 600 wide takes 270 and keeps 0.45.
    if (texture_width * scale > board_layout::prompt_max_width && texture_width > 0)
        return board_layout::prompt_max_width / texture_width;
    return scale;
}

std::vector<std::string> voice_line(int what, const Value& card_row, bool blessing, bool english) {
    std::string line;
    if (what == -1) {
        line = english ? "The Force !" : "フォースを発動！";
    } else if (what == -2) {
        line = english ? "Awake Jewel !" : "ジュエルを覚醒！";
    } else if (card_rules::cell_text(card_row, card_column::type) == "monster") {
        line = card_rules::cell_text(card_row, card_column::name) + (blessing ? "の祝福！" : "を召喚！");
    } else if (english) {
        line = card_rules::cell_text(card_row, card_column::english_name) + " !";
    } else {
        line = card_rules::cell_text(card_row, card_column::name) + "！";
    }
    return platform::utf8::characters(line);
}

Cpu_bonus cpu_bonus(const std::vector<int>& codes) {
    const auto has = [&](int code) { return std::find(codes.begin(), codes.end(), code) != codes.end(); };
    Cpu_bonus bonus;
    // Testing code by code instead of walking the list fixes the order of add_skill and ignores
    // repeats: {4, 1, 3, 1} gives skill 290 once and mana_raise 1 + 2 = 3.
    if (has(1)) bonus.add_skill.push_back(290);
    if (has(2)) bonus.add_skill.push_back(291);
    if (has(3)) bonus.mana_raise += 1;
    if (has(4)) bonus.mana_raise += 2;
    if (has(5)) bonus.add_skill.push_back(292);
    if (has(6)) bonus.add_skill.push_back(293);
    if (has(7)) bonus.add_skill.push_back(294);
    return bonus;
}

std::vector<int> cpu_deck_counts(const std::vector<int>& deck_list, std::size_t card_rows) {
    std::vector<int> counts(card_rows, 0);
    for (int card : deck_list) {
        // With four rows the list {2, 2, 5} gives {0, 0, 2, 0}: the 5 is skipped and the result
        // keeps one entry per row.
        if (card < 0 || static_cast<std::size_t>(card) >= card_rows) {
            battle_log("CPU deck names card " + std::to_string(card) + " outside the card table; dropped");
            continue;
        }
        ++counts[static_cast<std::size_t>(card)];
    }
    return counts;
}

}  // namespace kolvex::board_rules
