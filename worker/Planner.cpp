// The turn planner (one action per kind 1 request) and the choice of a pending effect's target
// (kind 2). Each option is valued by one search on the board it leaves, less what it spends; only
// a strictly greater value replaces the best, so the earlier of equal options stays, except where
// the tie rule of targets prefers the higher-ranked opponent monster.
#include <algorithm>

#include "worker/Main.h"

namespace kolvex::worker {

namespace {

// Compared with `ai_count` between cost levels, not inside one, so a level that has begun is
// finished even when it passes the limit.
constexpr int kHandGate = 10000;  // evaluations after which no further hand cost level is weighed
constexpr int kTopLevel = 10;     // hand entries dearer than this are never weighed
constexpr int kNoValue = -100000;

// What the best option so far would do. `none` leaves the action to the attack list
// `temp_max_value_A` and then to the fallbacks; `end_spell` is a spell that waits until that list
// is empty.
enum class Choice { none, first_monster, first_spell, end_spell, awake, gem_target };

}  // namespace

// Leaves one action in `stock`. A `simulation` call reports through `max_value` and `max_value_A`,
// and the next call replaces them, so a winning result is copied to the `temp_` variables first.
// The steps return as soon as an action is settled, so their order is also their priority.
void Main::execute() {
    const auto me = static_cast<std::size_t>(_player);
    const int side = _player;
    const int c = gem_cost[me];
    const int usable = mana[me];
    const int level = gem_level[me];
    const int my_soul = soul[me];
    const int hand_count = static_cast<int>(hand[me].size());

    // 1. Values worked out once.
    now_field = copy_field(default_field);
    std::array<int, kCells> order{0, 1, 2}, worth{}, rank{};
    for (int k = 0; k < kCells; ++k) worth[static_cast<std::size_t>(k)] = monster_value(_enemy, k);
    // Stable, so equally valued cells keep the lower index first. With worths {10, 30, 20} `order`
    // becomes {1, 2, 0} and its inverse `rank` {2, 0, 1}; rank 0 is the most valuable monster.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return worth[static_cast<std::size_t>(a)] > worth[static_cast<std::size_t>(b)];
    });
    for (int i = 0; i < kCells; ++i) rank[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])] = i;
    int soul_total = level == 0 ? 2 : 0;
    for (const int n : hand[me]) soul_total += tables.card(n).soul;
    soul_total = std::min(soul_total, 5);
    // The price of one soul point, higher when few are left: with `my_soul` 3 and `soul_total` 4
    // it is 20 / 5 + 4 = 8, with `my_soul` 0 it is 14. The + 2 keeps the divisor above zero.
    const int soul_valuable = 20 / (my_soul + 2) + soul_total;
    // Giving up a card costs more from a small hand: 100 / 5 = 20 with one card, 100 / 10 = 10
    // with six.
    const int hand_valuable = 100 / (hand_count + 4);
    // True when a level 0 jewel use would take exactly the mana that is left and `static_mana` is
    // above zero; it then adds a cost of 15 or blocks the use.
    const bool guard = level == 0 && usable == c && static_mana[me] > 0;
    const bool has_targets = !gem_enable.empty();

    // 2. Amethyst shortcut.
    if (_gem == 4 && has_targets) {
        int top = -1;
        for (const HandEntry& e : hand_enable) top = std::max(top, e.cost);
        if (!guard && hand_enable.size() < 4) {
            // Awakening takes 2 * c + 1 mana and must leave enough for the dearest playable card:
            // with c = 2 and 8 mana, 3 remain, so a top cost of 3 passes and 4 does not. It is
            // tried before the plain use, which takes `c`.
            if (awake_enable && usable - 2 * c - 1 >= top) {
                stock = {10, side, 0, 0, 0};
                return;
            }
            if (usable - c >= top) {
                stock = {5, side, 3, side, -1};
                return;
            }
        }
    }

    // 3. Baseline.
    simulation(nullptr, "", -1, -1, std::nullopt, 0, check_monster_playable(0, 0));
    const int first_value = max_value;
    const std::vector<ActionPair> first_value_A = max_value_A;
    int temp_max_value = first_value;
    std::vector<ActionPair> temp_max_value_A = first_value_A;
    Choice choice = Choice::none;
    std::array<int, 2> first_monster{};
    std::size_t spell_index = 0;
    Target spell_target;
    bool spell_aimed = false;
    Target gem_target;

    // 4. The cheapest thing the CPU could do instead.
    int m = has_targets ? c : 0;
    for (const HandEntry& e : hand_enable) m = std::min(m, e.cost);
    // Four points per mana spent beyond the cheapest alternative. With c = 2 and a cheapest card
    // of 1, plain use costs 4; awakening costs (5 - 1) * 4 = 16 plus two soul prices, or nothing
    // if fewer than two cards are held or none is playable.
    const int power_cost = (c - m) * 4;
    const int awake_cost =
        !hand_enable.empty() && hand_count >= 2 ? (2 * c + 1 - m) * 4 + 2 * soul_valuable : 0;
    const int guard_cost = guard ? 15 : 0;

    auto set_max = [&](int value, Choice kind) {
        temp_max_value = value;
        temp_max_value_A = max_value_A;
        choice = kind;
    };
    int target_position = -1;
    // A line of the loops that know the tie rule: the tie rule first, then the strict comparison.
    auto weigh_target = [&](int value, const Target& t) -> bool {
        // The tie rule applies between two opponent cells of equal value. With ranks {2, 0, 1} and
        // cell 0 holding the best value, cell 1 at the same value takes over. The rule updates
        // `target_position` itself, and a position of -1 switches it off.
        const bool enemy_cell = t.side == _enemy && t.place < kCells;
        if (enemy_cell && target_position >= 0 && target_position < kCells && value == temp_max_value &&
            rank[static_cast<std::size_t>(t.place)] < rank[static_cast<std::size_t>(target_position)]) {
            target_position = t.place;
            return true;
        }
        return value > temp_max_value;
    };

    // 5. Jewel lines.
    auto jewel_line = [&](const Target& t, int d, bool topaz_shrink, bool emerald, bool twice) {
        // Starts from the real board for each target, so the effects of earlier lines don't pile
        // up. The result is returned as a copy, separate from `now_field`.
        now_field = copy_field(default_field);
        if (emerald) {
            if (t.place == kAvatar) {
                now_field.at(_player, kAvatar).attack += d;
            } else {
                now_field.at(t.side, t.place).lasting_attack += d;
                death_check();
                if (twice) death_check();
            }
        } else if (topaz_shrink) {
            now_field.at(t.side, t.place).lasting_health -= 2;
            death_check();
        } else {
            damage(d, t.side, t.place, kSpell);
            death_check();
        }
        return now_field;
    };
    if (has_targets) {
        const int d = level == 0 ? 1 : 2;
        if (_gem == 0) {
            // Reset before the loop so that a target cannot win a tie against an option of another
            // kind; until a target is accepted, only a strictly greater value counts.
            target_position = -1;
            for (const Target& t : gem_enable) {
                if (t.side == _player) {
                    const Board b = jewel_line(t, -2, false, false, false);
                    simulation(&b, "", -1, -1, std::nullopt, 0, check_monster_playable(c, 0));
                    const int v = max_value - power_cost - guard_cost;
                    if (v > temp_max_value) {
                        set_max(v, Choice::gem_target);
                        gem_target = t;
                    }
                    continue;
                }
                if (t.place >= kCells) continue;
                const bool awakening = level == 0;
                // At level 0, shrinking an opponent monster is weighed only through awakening,
                // which needs 2 soul and 2 * c + 1 mana, so 5 mana for c = 2.
                if (awakening && !(usable >= 2 * c + 1 && my_soul >= 2)) continue;
                const Board b = jewel_line(t, 0, true, false, false);
                simulation(&b, "", -1, -1, std::nullopt, 0, check_monster_playable(c, 0));
                const int v = max_value - (awakening ? awake_cost : power_cost) - guard_cost;
                // Worked out before `weigh_target` and `set_max`, since these change
                // `target_position` and `temp_max_value`. On a tie `weigh_target` has already
                // stored the new position.
                const bool tie = target_position != -1 && v == temp_max_value;
                if (weigh_target(v, t)) {
                    set_max(v, awakening ? Choice::awake : Choice::gem_target);
                    gem_target = t;
                    if (!tie) target_position = t.place;
                }
            }
        } else if (_gem == 2) {
            // Pass 0 is the plain use, pass 1 the awakening with strength 2. The plain use comes
            // first, so it stays when an awakening is worth just as much.
            for (int pass = 0; pass < 2; ++pass) {
                const bool awakening = pass == 1;
                if (awakening && !awake_enable) break;
                target_position = -1;
                for (const Target& t : gem_enable) {
                    const Board b = jewel_line(t, awakening ? 2 : d, false, false, false);
                    simulation(&b, "", -1, -1, std::nullopt, 0,
                               awakening ? check_monster_playable(2 * c + 1, 2) : check_monster_playable(c, 0));
                    const int v = max_value - (awakening ? awake_cost : power_cost + guard_cost);
                    const bool tie = target_position != -1 && v == temp_max_value;
                    if (weigh_target(v, t)) {
                        set_max(v, awakening ? Choice::awake : Choice::gem_target);
                        gem_target = t;
                        if (!tie && (!awakening || t.place < kCells)) target_position = t.place;
                    }
                }
            }
        } else if (_gem == 3) {
            for (int pass = 0; pass < 2; ++pass) {
                const bool awakening = pass == 1;
                if (awakening && !awake_enable) break;
                for (const Target& t : gem_enable) {
                    const Board b = jewel_line(t, awakening ? 2 : d, false, true, awakening);
                    simulation(&b, "", -1, -1, std::nullopt, 0,
                               awakening ? check_monster_playable(2 * c + 1, 2) : check_monster_playable(c, 0));
                    const int v = max_value - (awakening ? awake_cost : power_cost + guard_cost);
                    if (v > temp_max_value) {
                        set_max(v, awakening ? Choice::awake : Choice::gem_target);
                        gem_target = t;
                    }
                }
            }
        }
    }

    // 6. Hand cards, dearest first, while the evaluation count allows.
    bool space = false;
    for (int k = 0; k < kCells; ++k) space = space || default_field.at(_player, k).empty;
    for (int cost_level = kTopLevel; cost_level >= 0; --cost_level) {
        if (ai_count >= kHandGate) break;
        for (std::size_t i = 0; i < hand_enable.size(); ++i) {
            const HandEntry& e = hand_enable[i];
            if (e.cost != cost_level) continue;
            const CardRow& row = tables.card(e.card_number);
            // For a cost 4 card with 1 soul, m = 1, a soul price of 8 and three cards in hand: 3 *
            // 4 + 8 + 14 = 34.
            const int hand_cost = (e.cost - m) * 4 + row.soul * soul_valuable + hand_valuable;
            if (e.kind == CardKind::monster) {
                if (!space || row.play_hint == -1) continue;
                const bool on_play = row.play_hint != 0 || (level == 1 && row.resonance_hint != 0);
                if (!on_play) {
                    // A flat 15 per mana replaces the search. At cost 4 and `hand_cost` 34 the
                    // line is worth 26 above the baseline. It raises the bar for other options but
                    // names no card: the attack list goes first, and `summon(-1)` proposes a
                    // placement once that list is empty.
                    const int v = first_value + 15 * cost_level - hand_cost;
                    if (v > temp_max_value) {
                        temp_max_value = v;
                        temp_max_value_A = first_value_A;
                        choice = Choice::none;
                    }
                    continue;
                }
                const std::array<int, 2> placed = summon(static_cast<int>(i));
                if (placed[0] == -1) continue;
                const int ability = sakebi(e.card_number);
                effect_choice_A = make_effect_choice_A(ability, placed[1]);
                bool own = false, theirs = false;
                for (const Target& t : effect_choice_A) (t.side == _player ? own : theirs) = true;
                const bool wants_own = row.play_hint == 2 || row.resonance_hint == 2;
                const bool wants_theirs = row.play_hint == 3 || row.resonance_hint == 3;
                // A hint of 2 asks for an own target and 3 for an opponent's; if the ability finds
                // none on that side, the card is not weighed.
                if ((wants_own && !own) || (wants_theirs && !theirs)) continue;
                Board b = copy_field(default_field);
                b.at(_player, placed[1]) = make_monster(e.card_number);
                auto line = [&](const std::optional<Target>& t) {
                    simulation(&b, "monster", ability, placed[1], t, 0, false);
                    const int v = max_value - hand_cost;
                    if (v > temp_max_value) {
                        set_max(v, Choice::first_monster);
                        first_monster = {e.instance_id, placed[1]};
                    }
                };
                if (effect_choice_A.empty()) line(std::nullopt);
                for (const Target& t : effect_choice_A) line(t);
                now_field = copy_field(default_field);
                continue;
            }
            if (e.kind != CardKind::spell) continue;
            const bool monster_after = check_monster_playable(cost_level, row.soul);
            if (!e.needs_target) {
                // A timing hint of 1 passes the card in the other argument slot and books it as
                // `end_spell`, to be cast after the attacks.
                const bool last = row.timing_hint == 1;
                if (last) simulation(nullptr, "spell", -1, e.card_number, std::nullopt, 0, monster_after);
                else simulation(nullptr, "spell", e.card_number, -1, std::nullopt, 0, monster_after);
                const int v = max_value - hand_cost;
                if (v > temp_max_value) {
                    set_max(v, last ? Choice::end_spell : Choice::first_spell);
                    spell_index = i;
                    spell_aimed = false;
                }
                continue;
            }
            target_position = -1;
            for (const Target& t : e.targets) {
                simulation(nullptr, "spell", e.card_number, -1, t, 0, monster_after);
                const int v = max_value - hand_cost;
                const bool tie = target_position != -1 && v == temp_max_value;
                if (weigh_target(v, t)) {
                    set_max(v, Choice::first_spell);
                    spell_index = i;
                    spell_target = t;
                    spell_aimed = true;
                    if (!tie && t.side == _enemy && t.place < kCells) target_position = t.place;
                }
            }
        }
    }

    // 7. The chosen action itself.
    switch (choice) {
        case Choice::first_monster: stock = {1, side, first_monster[0], 0, first_monster[1]}; return;
        case Choice::first_spell: {
            const int id = hand_enable[spell_index].instance_id;
            stock = spell_aimed ? PhaseEntry{7, side, id, spell_target.side, spell_target.place}
                                : PhaseEntry{7, side, id, 0, 0};
            return;
        }
        case Choice::end_spell:
            // While the plan still has attacks, the spell is held back and step 10 sends the first
            // of them; a later request can choose the spell again.
            if (temp_max_value_A.empty()) {
                stock = {7, side, hand_enable[spell_index].instance_id, 0, 0};
                return;
            }
            break;
        case Choice::awake: stock = {10, side, 0, 0, 0}; return;
        case Choice::gem_target: stock = {5, side, 3, gem_target.side, gem_target.place}; return;
        case Choice::none: break;
    }

    // 8. The worth of a free cell for the sapphire doll.
    if (_gem == 1 && choice != Choice::end_spell && gem_available[me]) {
        int worth = 0;
        // With c = 2 at level 0, 5 mana and 3 soul give 35, while 2 mana give 25; at level 1, 2
        // mana give 35. A better result changes just the attack list, since the choice was settled
        // in step 7.
        if ((level == 0 && usable >= 2 * c + 1 && my_soul == 3) || (level == 1 && usable >= c)) worth = 35;
        else if (level == 0 && usable >= c) worth = 25;
        if (worth > 0) {
            simulation(nullptr, "", -1, -1, std::nullopt, worth, true);
            if (max_value > temp_max_value) {
                temp_max_value = max_value;
                temp_max_value_A = max_value_A;
            }
        }
    }
    // 9. With no free cell, a line that frees one gains a waiting monster's worth.
    if (!space)
        for (const HandEntry& e : hand_enable) {
            if (e.kind != CardKind::monster) continue;
            simulation(nullptr, "", -1, -1, std::nullopt, tables.card(e.card_number).cost * 15, true);
            if (max_value > temp_max_value) {
                temp_max_value = max_value;
                temp_max_value_A = max_value_A;
            }
        }

    // 10. The first attack or move of the best plan.
    if (!temp_max_value_A.empty()) {
        // Only the front of the sorted list is sent. In `a[1]`, 0 to 2 are opponent cells, 4 is
        // the opponent's avatar at place 3, and 5 to 7 are own cells, so {1, 7} moves from cell 1
        // to cell 2.
        const ActionPair a = to_player_attack_sort(temp_max_value_A).front();
        if (a[1] > 4) stock = {3, side, a[0], side, a[1] - 5};
        else stock = {4, side, a[0], _enemy, a[1] == 4 ? 3 : a[1]};
        return;
    }

    // 11-15. Fallbacks.
    const bool awaken_rule = awake_enable && usable >= 2 * c + 1 && (my_soul == 3 || soul_total <= 3);
    // A first element of -1 means no proposal and -2 a jewel use on place `fallback[1]`; anything
    // else is sent as the card to put there.
    const std::array<int, 2> fallback = summon(-1);
    if (fallback[0] != -1 && fallback[0] != -2) {
        stock = {1, side, fallback[0], 0, fallback[1]};
        return;
    }
    if (fallback[0] == -2) {
        if (awaken_rule) {
            stock = {10, side, 0, 0, 0};
            return;
        }
        if (!guard) {
            stock = {5, side, 3, side, fallback[1]};
            return;
        }
    }
    if (_gem == 4) {
        if (awaken_rule) {
            stock = {10, side, 0, 0, 0};
            return;
        }
        if (!guard && has_targets) {
            stock = {5, side, 3, side, -1};
            return;
        }
    }
    if (_gem == 1) {
        if (awaken_rule) {
            stock = {10, side, 0, 0, 0};
            return;
        }
        if (!(static_mana[me] > 0 && usable == c) && has_targets && usable >= c) {
            stock = {5, side, 3, side, 3};
            return;
        }
    }
    // A last awakening before the turn ends. Unlike `awaken_rule` it accepts a hand below two
    // cards and makes no mana test of its own.
    if (awake_enable && (my_soul == 3 || hand_count < 2 || soul_total < 3)) {
        stock = {10, side, 0, 0, 0};
        return;
    }
    stock = {2, 0, 0, 0, 0};
}

// Answers with the candidate whose simulated line is worth most; the first of equals stays,
// without the tie rule of `execute`. No candidate gives -1, -1, which keeps the preset target.
void Main::effect_execute() {
    const std::vector<Target> candidates = make_effect_choice_A(now_effect.ability, now_effect.source_cell);
    int best = kNoValue;
    std::optional<Target> chosen;
    for (const Target& t : candidates) {
        simulation(nullptr, "monster", now_effect.ability, now_effect.source_cell, t, 0, false);
        if (max_value > best) {
            best = max_value;
            chosen = t;
        }
    }
    stock = chosen ? PhaseEntry{6, _player, 0, chosen->side, chosen->place} : PhaseEntry{6, _player, 0, -1, -1};
}

}  // namespace kolvex::worker
