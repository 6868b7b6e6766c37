// The settle step: rebuilds every unit's values from its own values, its timed enchantments and the
// statics on the board, ages enchantments at a turn end, recomputes hand costs, the hand limit and
// the Jewel cost and uses, finds the dead, and continues the chain. Also overlap_check, which
// merges stacked keyword skills in a monster's own list.
#include <algorithm>
#include <array>

#include "battle/Ability.h"
#include "battle/B_d.h"
#include "battle/Board_env.h"
#include "battle/Board_rules.h"
#include "battle/Hand_facts.h"
#include "battle/Monster_sprite.h"
#include "battle/Player_sprite.h"
#include "battle/Table_facts.h"
#include "battle/battle_log.h"
#include "core/S_d.h"
#include "utls/Card.h"

namespace kolvex {

namespace {
constexpr double quick_redraw_delay = 0.35;
constexpr double quick_end_delay = 0.4;
constexpr double settle_pause = 0.2;
constexpr int static_timing_first = 4;
constexpr int static_timing_last = 5;

using Field = std::array<std::array<std::shared_ptr<Field_sprite>, 4>, 2>;

// B_d::monster read in place: the settle asks it for every cell several times. `field` is
// B_d::field_A, looked up once by the caller (each lookup of a thread-local goes through a call).
Monster_sprite* monster_at(const Field& field, int side, int cell) {
    Field_sprite* unit = field[static_cast<std::size_t>(side)][static_cast<std::size_t>(cell)].get();
    return unit ? unit->as_monster() : nullptr;
}

struct Noted_static {
    int unit_id;
    int ability;
    int side;
    int cell;
};
}  // namespace

int Ability::gem_cost_of(int table_cost, const std::vector<int>& avatar_skills) {
    int cost = table_cost;
    for (const int id : avatar_skills) {
        switch (id) {
            case 290: cost -= 1; break;
            case 31:
            case 291:
            case 53: cost -= 2; break;
            case 217: cost -= 100; break;
            case 327: cost += 2; break;
            default: break;
        }
    }
    return std::max(0, cost);
}

int Ability::hand_limit_of(const std::vector<int>& avatar_skills) {
    return B_d::hand_limit_default() - 3 * static_cast<int>(std::count(avatar_skills.begin(), avatar_skills.end(), 137));
}

int Ability::gem_use_max_of(int side) {
    int uses = 1;
    const Field& field = B_d::field_A;
    for (int p = 0; p < 4; ++p) {
        const auto& unit = field[static_cast<std::size_t>(side)][static_cast<std::size_t>(p)];
        if (!unit) continue;
        for (const int id : unit->skill) {
            if (id == 253 && uses != 3) uses = 2;
            if (id == 451) uses = 3;
        }
    }
    return uses;
}

void Ability::run_static(int ability, int side, int cell) {
    // A static only changes values; an engine step named by a static row would run the chain.
    if (ability >= -5 && ability <= 13) {
        battle_log("a static skill names engine step " + std::to_string(ability) + "; it is skipped");
        return;
    }
    Ability_step s;
    s.num = ability;
    s.P = side;
    s.A = Value::array({side, cell, 0, 0});
    s.from_settle = true;
    run(s);
}

void Ability::status_check(bool end_of_turn, bool none_death) {
    if (tracer) trace(Stack_event::Kind::settle, Value::array({end_of_turn, none_death}));
    B_d::change_mana();
    if (B_d::soul_delay())
        B_d::soul_delay(false);
    else
        B_d::change_soul();
    B_d::spell_power({0, 0});
    const int ending_side = B_d::mover();
    const Field& field = B_d::field_A;  // the cells' objects may change below, the array does not move

    // Reset and enchantments.
    for (int s = 0; s < 2; ++s)
        for (int p = 0; p < 4; ++p) {
            Field_sprite* unit = field[static_cast<std::size_t>(s)][static_cast<std::size_t>(p)].get();
            if (!unit) continue;
            Monster_sprite* monster = p < 3 ? unit->as_monster() : nullptr;
            if (monster) {
                monster->before_attack = monster->attack;
                monster->before_health = monster->life();
            }
            if (end_of_turn) {
                if (s == ending_side) unit->remove_palsy();
                unit->age_enchantments(monster != nullptr);
            }
            unit->rebuild_from_enchantments(monster != nullptr);
        }

    // Code-4 statics in ascending unit id, each unit's in the order of its skill list.
    std::vector<Noted_static> noted;
    const std::vector<int>& timings = Table_facts::skill_timings();  // nothing runs in this scan
    const auto timing_of = [&timings](int id) {
        return id >= 0 && static_cast<std::size_t>(id) < timings.size() ? timings[static_cast<std::size_t>(id)] : 0;
    };
    for (int s = 0; s < 2; ++s)
        for (int c = 0; c < 3; ++c)
            if (const Monster_sprite* m = monster_at(field, s, c))
                for (const int id : m->skill)
                    if (timing_of(id) == static_timing_first)
                        noted.push_back({m->total_field_number, skill_ability(id), s, c});
    std::stable_sort(noted.begin(), noted.end(),
                     [](const Noted_static& a, const Noted_static& b) { return a.unit_id < b.unit_id; });
    for (const Noted_static& n : noted) run_static(n.ability, n.side, n.cell);

    // Code-5 statics in board order, then the attack floor of that monster.
    for (int s = 0; s < 2; ++s)
        for (int c = 0; c < 3; ++c) {
            Monster_sprite* m = monster_at(field, s, c);
            if (!m) continue;
            // The statics may change the list they come from: they run over a copy, made only
            // for a unit that has one.
            const std::vector<int>& now = Table_facts::skill_timings();  // nothing runs in this test
            const bool has_last = std::any_of(m->skill.begin(), m->skill.end(), [&now](int id) {
                return id >= 0 && static_cast<std::size_t>(id) < now.size() &&
                       now[static_cast<std::size_t>(id)] == static_timing_last;
            });
            if (has_last) {
                const std::vector<int> skills = m->skill;
                for (const int id : skills)
                    if (skill_timing(id) == static_timing_last) run_static(skill_ability(id), s, c);
            }
            if (Monster_sprite* still = monster_at(field, s, c); still && still->attack < 0) still->attack = 0;
        }

    // Changes, deaths, counters and redraw.
    bool changed = false;
    std::array<bool, 2> avatar_dead{false, false};
    const bool deaths_count = B_d::damage_time() <= 0 && !none_death;
    const double redraw_delay = B_d::buff_quick() ? quick_redraw_delay : 0;
    for (int s = 0; s < 2; ++s)
        for (int p = 0; p < 4; ++p) {
            Field_sprite* unit = field[static_cast<std::size_t>(s)][static_cast<std::size_t>(p)].get();
            if (!unit) continue;
            if (Monster_sprite* m = p < 3 ? unit->as_monster() : nullptr) {
                if (m->attack != m->before_attack || m->life() != m->before_health) changed = true;
                if ((m->life() <= 0 || m->dead) && deaths_count) death_array.push_back(m->total_field_number);
                if (end_of_turn) {
                    ++m->turn_count;
                    m->attack_count = 0;
                    m->move_count = 0;
                }
            } else if (p == 3) {
                if (unit->life() != unit->before_health) changed = true;
                if (unit->life() <= 0 && B_d::damage_time() == 0 && !none_death) avatar_dead[static_cast<std::size_t>(s)] = true;
            }
            unit->change_status(redraw_delay);
        }
    for (int s = 0; s < 2; ++s)
        if (B_d::player_lose()[static_cast<std::size_t>(s)]) avatar_dead[static_cast<std::size_t>(s)] = true;

    // Hand costs, hand limit, Jewel cost and Jewel uses.
    const card_rules::HandContext* facts_read = nullptr;  // the destroyed list is read once a settle
    for (int s = 0; s < 2; ++s) {
        const std::size_t i = static_cast<std::size_t>(s);
        const Player_sprite* avatar = B_d::avatar(s);
        static const std::vector<int> no_skills;
        // Nothing below changes the avatar's skills: they are read in place.
        const std::vector<int>& avatar_skills = avatar ? avatar->skill : no_skills;
        // Redrawing a card changes none of the facts its cost reads: read them once per side, into
        // the engine's kept records.
        // A card whose redraw would change nothing is left alone; the facts are read only for a
        // card that is redrawn.
        std::array<bool, 2> read{false, false};
        const auto& hand = B_d::hand_A[i];
        std::vector<Hand_redraw>& redraws = hand_redraws_[i];
        if (redraws.size() < hand.size()) redraws.resize(hand.size());
        for (std::size_t k = 0; k < hand.size(); ++k) {
            const auto& card = hand[k];
            if (!card) continue;
            card->cost_change = avatar_skills;
            card->cost_change.insert(card->cost_change.end(), card->cost_change_default.begin(),
                                     card->cost_change_default.end());
            if (redraws[k].unchanged(*card)) continue;
            const std::size_t owner = card->player == 1 ? 1 : 0;
            if (!read[owner]) {
                read_hand_facts(static_cast<int>(owner), hand_facts_[owner], facts_read);
                facts_read = &hand_facts_[owner];
            }
            read[owner] = true;
            card->change_status(hand_facts_[owner]);
            redraws[k].note(*card);
        }
        B_d::hand_limit()[i] = hand_limit_of(avatar_skills);
        const int table_cost = board_rules::table_gem_cost(Board_env::gem_row(B_d::gem()[i]), B_d::gem_level()[i]);
        const int cost = gem_cost_of(table_cost, avatar_skills);
        B_d::change_gem_cost(s, cost);
        B_d::gem_cost()[i] = cost;
        B_d::gem_use_max()[i] = gem_use_max_of(s);
        const bool available = B_d::gem_use_max()[i] > B_d::gem_used_time()[i];
        B_d::gem_available()[i] = available;
        if (available)
            B_d::gem_to_light(s);
        else
            B_d::gem_to_dark(s);
    }

    if (avatar_dead[0] || avatar_dead[1]) {
        end_by_dead_avatar(avatar_dead[0], avatar_dead[1]);
        return;
    }
    if (!death_array.empty() || !vanish_array.empty()) {
        wait(settle_pause, [this] { death(); });
        return;
    }
    B_d::damage_quick(false);
    B_d::buff_quick(false);
    if (changed)
        wait(settle_pause, [this] { next_play(); });
    else
        next_play();
}

void Ability::end_by_dead_avatar(bool dead0, bool dead1) {
    const auto end = [this, dead0, dead1] {
        if (finished_) return;  // a surrender in the pause is too late: the battle ends once
        if (Board_env::replay()) {
            // A replay ends as its log records when a further entry names the winner.
            const Value& phase = B_d::phase();
            const std::size_t next = static_cast<std::size_t>(std::max(0, B_d::now_phase())) + 1;
            if (phase.is_array() && next < phase.size()) {
                const Value& e = phase[next];
                const bool readable = e.is_array() && e.size() >= 2 && e[0].is_number_integer() &&
                                      e[1].is_number_integer() && (e[1].get<int>() == 0 || e[1].get<int>() == 1);
                if (readable) {
                    const int winner = e[1].get<int>();
                    B_d::message_change(e[0].get<int>() == 13 ? 105 : 104, false, 1 - winner);
                    finish(1 - winner);
                    return;
                }
                battle_log("replay entry after the battle's end is unreadable: " + e.dump());
            }
        }
        finish(dead0 && dead1 ? -1 : dead0 ? 0 : 1);
    };
    if (B_d::damage_quick() || B_d::buff_quick())
        wait(quick_end_delay, end);
    else
        end();
}

void Ability::overlap_check(int side, int cell, bool rancor) {
    Monster_sprite* m = B_d::monster(side, cell);
    if (!m) return;
    std::vector<int>& list = m->default_skill;
    const auto holds = [&](int id) { return std::find(list.begin(), list.end(), id) != list.end(); };
    const auto keep_strongest = [&](int strongest, std::initializer_list<int> grades) {
        if (!holds(strongest)) return false;
        for (int& id : list)
            if (std::find(grades.begin(), grades.end(), id) != grades.end()) id = 0;
        list.push_back(strongest);
        return true;
    };
    if (!keep_strongest(12, {12, 11, 10}) && !keep_strongest(11, {11, 10})) keep_strongest(10, {10});
    if (!keep_strongest(15, {15, 14, 13}) && !keep_strongest(14, {14, 13})) keep_strongest(13, {13});
    if (holds(21) && holds(20)) {
        *std::find(list.begin(), list.end(), 21) = 0;
        *std::find(list.begin(), list.end(), 20) = 0;
        list.push_back(22);
    }
    if (std::count(list.begin(), list.end(), 20) > 1) {
        for (int& id : list)
            if (id == 20) id = 0;
        list.push_back(21);
    }
    if (rancor)
        for (int& id : list)
            if (skill_timing(id) == 20) id = 0;
}

}  // namespace kolvex
