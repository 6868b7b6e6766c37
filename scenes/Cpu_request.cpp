/*
 * Turns the live battle state into nested lists in which position alone gives an item its meaning,
 * so adding or reordering items changes the exchange format. The small builders each read the
 * battle at the moment of the call, and kind1 joins them into one request. kind2 reuses that
 * request and appends the waiting effect step. The Jewel and hand builders also question the
 * ability code to learn which targets are possible.
 */
#include "scenes/Cpu_request.h"

#include "battle/Ability.h"
#include "battle/B_d.h"
#include "battle/Board_env.h"
#include "battle/Monster_sprite.h"
#include "battle/Player_sprite.h"
#include "core/S_d.h"
#include "utls/Card.h"
#include "utls/card_rules.h"

namespace kolvex::cpu_request {
namespace {

constexpr int timed_turns_max = 10;  // an enchantment of 10 turns or fewer is timed, above lasting
constexpr std::size_t playable_column = 20;
constexpr std::size_t spell_side_column = 8;  // skill row: 1 own side only, 2 the other side only
constexpr int never_played = 1, needs_pile = 2, pile_needed = 5;
constexpr int life_card = 166, life_card_floor = 3;
constexpr int amethyst_hand_max = 7, amethyst_pile_min = 3, amethyst_life_min = 5;
constexpr int skill_53 = 53;
constexpr int lava = 1;

std::size_t at(int i) { return static_cast<std::size_t>(i); }

Value pair_of(const B_d::Sides& s) { return Value::array({s[0], s[1]}); }
// The casts make the items Booleans in the list, whatever type the flags are stored as.
Value flags_of(const B_d::Flags& f) { return Value::array({static_cast<bool>(f[0]), static_cast<bool>(f[1])}); }

Value ints(const std::vector<int>& v) {
    Value out = Value::array();
    for (const int x : v) out.push_back(x);
    return out;
}

// An unknown skill or a missing table reads as 0, which make_hand_enable takes as no limit on the
// side.
int skill_column(int skill_id, std::size_t column) {
    const Value& skills = S_d::skill_data();
    if (!skills.is_array() || skill_id < 0 || at(skill_id) >= skills.size()) return 0;
    return card_rules::cell_int(skills[at(skill_id)], column);
}

// Only the first skill of a card decides its targets; -1 stands for a card without skills.
int first_skill_id(int card_number) {
    const std::vector<int> skills = card_rules::cell_int_list(Board_env::card_row(card_number), card_column::skills);
    return skills.empty() ? -1 : skills[0];
}

// Every index is checked first, so a missing or short mask simply marks nothing.
bool marked(const Value& mask, int s, int p) {
    return mask.is_array() && at(s) < mask.size() && mask[at(s)].is_array() && at(p) < mask[at(s)].size() &&
           mask[at(s)][at(p)] == true;
}

// Column 3 holds either a list indexed by awakening level or a single number that counts at level
// 0 only. With [30, 31], level 1 gives 31; with a plain 30, level 1 gives -1, meaning no power.
int jewel_power(int c, int level) {
    const Value& row = Board_env::gem_row(B_d::gem()[at(c)]);
    if (!row.is_array() || row.size() <= 3) return -1;
    const Value& powers = row[3];
    if (powers.is_array()) {
        if (level < 0 || at(level) >= powers.size() || !powers[at(level)].is_number_integer()) return -1;
        return powers[at(level)].get<int>();
    }
    return powers.is_number_integer() && level == 0 ? powers.get<int>() : -1;
}

const Field_sprite* unit_at(int side, int place) { return B_d::field_A[at(side)][at(place)].get(); }

}  // namespace

// All three forms keep the same 16 positions. An avatar puts its attack and health in items 0 and
// 1; a monster leaves those at 0 and gives its default values in items 14 and 15, with
// enchantments apart in 12 and 13. Item 10 is true only for an empty cell.
Value cell_record(int side, int place) {
    if (place == 3) {
        const Player_sprite* a = B_d::avatar(side);
        const Value skills = a ? ints(a->skill) : Value::array();
        return Value::array({a ? a->attack : 0, a ? a->health : 0, a ? a->damage : 0, skills, 0, 0, 0, false, -100, -100,
                             false, false, Value::array({0, 0}), Value::array({0, 0}), 0, 0});
    }
    const Monster_sprite* m = B_d::monster(side, place);
    if (!m)
        return Value::array({0, 0, 0, Value::array(), 0, 0, 0, false, -1, -1, true, false, Value::array({0, 0}),
                             Value::array({0, 0}), 0, 0});
    int ta = 0, th = 0, la = 0, lh = 0;
    for (const Enchant_status& e : m->enchant_status) {
        // Timed and lasting bonuses are summed apart. An enchantment of +2 attack for 1 turn and
        // one of +1 attack for 99 turns give [2, 0] in item 12 and [1, 0] in item 13.
        if (e.turns <= timed_turns_max) {
            ta += e.attack;
            th += e.health;
        } else {
            la += e.attack;
            lh += e.health;
        }
    }
    return Value::array({0, 0, m->damage, ints(m->skill), m->attack_count, m->move_count, m->turn_count, m->doll,
                         m->total_field_number, m->card_number, false, false, Value::array({ta, th}),
                         Value::array({la, lh}), m->attack_default, m->health_default});
}

Value make_field_data() {
    Value field = Value::array();
    for (int s = 0; s < 2; ++s) {
        Value side = Value::array();
        // Places 0 to 2 are the monster cells and place 3 is the avatar, so the avatar is the last
        // record of its side.
        for (int p = 0; p < 4; ++p) side.push_back(cell_record(s, p));
        field.push_back(std::move(side));
    }
    field.push_back(Value::array({0, 0}));
    field.push_back(Value::array({0, 0}));
    return field;
}

Value make_other_data(int c) {
    B_d::Sides usable{B_d::check_mana(0), B_d::check_mana(1)};
    B_d::Sides piles{static_cast<int>(B_d::deck()[0].size()), static_cast<int>(B_d::deck()[1].size())};
    const Player_sprite* avatar = B_d::avatar(c);
    // The search goes through the avatar's default skills, not the current list that cell_record
    // sends.
    const bool has_53 = avatar && std::find(avatar->default_skill.begin(), avatar->default_skill.end(), skill_53) !=
                                      avatar->default_skill.end();
    return Value::array({pair_of(usable), pair_of(B_d::soul_now()), pair_of(B_d::gem_level()), pair_of(piles),
                         pair_of(B_d::gem_cost()), B_d::now_turn(), pair_of(B_d::gem()), Value::array({14, 15}),
                         flags_of(B_d::gem_available()), pair_of(B_d::static_mana()), has_53});
}

// Needs the Jewel's cost in usable mana, two souls and a Jewel still at level 0. With cost 3, mana
// 3 and 2 souls the answer is true at level 0 and false at level 1.
bool make_awake_enable(int c) {
    return B_d::check_mana(c) >= B_d::gem_cost()[at(c)] && B_d::soul_now()[at(c)] >= 2 && B_d::gem_level()[at(c)] == 0;
}

// An empty list means the Jewel cannot be used now. The cheap checks on availability and cost come
// first, so the ability code is not asked in vain.
Value make_gem_enable(Ability& ability, int c) {
    Value list = Value::array();
    if (!B_d::gem_available()[at(c)] || B_d::gem_cost()[at(c)] > B_d::check_mana(c)) return list;
    const int kind = B_d::gem()[at(c)];
    const int o = 1 - c;
    if (kind == 4) {
        const Player_sprite* avatar = B_d::avatar(c);
        // This Jewel is limited by hand, pile and life instead of a target. A hand of 7, a pile of
        // 3 and a life of 6 pass; a life of 5 passes only at level 1, where life is not checked.
        const bool fits = static_cast<int>(B_d::hand_A[at(c)].size()) <= amethyst_hand_max &&
                          static_cast<int>(B_d::deck()[at(c)].size()) >= amethyst_pile_min &&
                          (B_d::gem_level()[at(c)] == 1 || (avatar && avatar->life() > amethyst_life_min));
        // The pair [0, 0] here only says that the power can be used; no target mask was consulted.
        if (fits) list.push_back(Value::array({0, 0}));
        return list;
    }
    // The topaz is judged by its awakened power: an enemy target is a reason to awaken first.
    const int level = kind == 0 ? 1 : B_d::gem_level()[at(c)];
    const int power = jewel_power(c, level);
    if (power < 0) return list;
    const Play_answer r = ability.play(power, c, true);
    const Value& mask = r.select_array;
    for (int s = 0; s < 2; ++s)
        for (int p = 0; p < 4; ++p) {
            if (!marked(mask, s, p)) continue;
            const Field_sprite* u = unit_at(s, p);
            bool keep = true;
            // On the own side only damaged units stay, the avatar included; on the other side only
            // the monster cells 0 to 2 stay.
            if (kind == 0) keep = s == c ? (u && u->damage > 0) : p < 3;
            if (kind == 2) {
                keep = s == o;
                if (keep && u) {
                    // Skills 11 and 12 rule a target out at either level, skill 10 only before
                    // awakening. A marked place without a unit skips this test and stays.
                    const bool armoured = u->has_skill(11) || u->has_skill(12) ||
                                          (B_d::gem_level()[at(c)] == 0 && u->has_skill(10));
                    keep = !armoured;
                }
            }
            if (keep) list.push_back(Value::array({s, p}));
        }
    return list;
}

// Runs through the hand once, dropping cards by rule, pile, life and cost before asking about
// spell targets. Monster entries have four items; spell entries have a fifth for the targets.
Value make_hand_enable(Ability& ability, int c) {
    Value list = Value::array();
    std::vector<int> listed;
    // The planner's board has no lava: when every empty cell of c is lava, no monster can come
    // into play, so none is offered (a full board still offers them: a death may free a cell).
    bool empty_cell = false, open_cell = false;
    for (int cell = 0; cell < 3; ++cell) {
        if (B_d::monster(c, cell)) continue;
        empty_cell = true;
        if (B_d::field_type()[at(c)][at(cell)] != lava) open_cell = true;
    }
    // A monster and two lava cells give true. Three monsters give false, since no cell is empty,
    // and so does one empty cell without lava.
    const bool no_room = empty_cell && !open_cell;
    const int usable = B_d::check_mana(c);
    const Player_sprite* avatar = B_d::avatar(c);
    for (const auto& card : B_d::hand_A[at(c)]) {
        if (!card) continue;
        const int n = card->card_number;
        // Copies are matched by card number, so a second copy of a listed card is skipped even
        // though its own running number differs.
        if (std::find(listed.begin(), listed.end(), n) != listed.end()) continue;
        const int playable = card_rules::cell_int(Board_env::card_row(n), playable_column);
        if (playable == never_played) continue;
        // These cards need at least five cards left in the pile; a pile of 4 hides them.
        if (playable == needs_pile && static_cast<int>(B_d::deck()[at(c)].size()) < pile_needed) continue;
        if (n == life_card && (!avatar || avatar->life() <= life_card_floor)) continue;
        if (card->cost > usable || card->soul > B_d::soul_now()[at(c)]) continue;
        // Noted only after the cost check, so a dear copy does not hide a cheaper one: with 4
        // mana, copies costing 5 and 3 still yield one entry, for the second.
        listed.push_back(n);
        const Value& row = Board_env::card_row(n);
        const bool spell = row.is_array() && row.size() > card_column::type && row[card_column::type] == "spell";
        if (!spell) {
            // Lack of room stops monsters only; spells go on to the target check.
            if (no_room) continue;
            list.push_back(Value::array({card->total_card_number, "monster", card->cost, n}));
            continue;
        }
        Value targets;  // null: needs no target
        const int first = first_skill_id(n);
        const int num = first < 0 ? -1 : Ability::skill_ability(first);
        const Play_answer r = num < 0 ? Play_answer{} : ability.play(num, B_d::mover(), true);
        // An answer of 2 gives an empty list, which must stay distinct from null. An answer of 1
        // gives the marked places, and that list can also end up empty once the side limit is
        // applied.
        if (r.check == 2) targets = Value::array();
        if (r.check == 1) {
            targets = Value::array();
            const int only = skill_column(first, spell_side_column);
            for (int s = 0; s < 2; ++s)
                for (int p = 0; p < 4; ++p) {
                    if (!marked(r.select_array, s, p)) continue;
                    // For side 1, a limit of 1 keeps only places on side 1 and a limit of 2 only
                    // those on side 0.
                    if ((only == 1 && s != c) || (only == 2 && s == c)) continue;
                    targets.push_back(Value::array({s, p}));
                }
        }
        list.push_back(Value::array({card->total_card_number, "spell", card->cost, n, targets}));
    }
    return list;
}

// Both hands go out in side order with copies kept. Empty pointers are skipped, so a position here
// need not match the index in hand_A.
Value make_hand_array() {
    Value hands = Value::array();
    for (int s = 0; s < 2; ++s) {
        Value h = Value::array();
        for (const auto& card : B_d::hand_A[at(s)])
            if (card) h.push_back(card->card_number);
        hands.push_back(std::move(h));
    }
    return hands;
}

// Cost and soul come from the card in hand, not from its table row, and nothing is left out for
// being too dear.
Value make_monster_cost(int c) {
    Value list = Value::array();
    for (const auto& card : B_d::hand_A[at(c)]) {
        if (!card) continue;
        const Value& row = Board_env::card_row(card->card_number);
        const bool monster = row.is_array() && row.size() > card_column::type && row[card_column::type] == "monster";
        if (monster) list.push_back(Value::array({card->card_number, card->cost, card->soul}));
    }
    return list;
}

Value kind0(int c) { return Value::array({0, c, B_d::gem()[at(c)], S_d::skill_data(), S_d::card_data()}); }

Value kind1(Ability& ability, int c) {
    // Built in the order of the items, snapshot first, so the request describes one moment.
    Value r = Value::array({1});
    // From here each position is fixed: the field is item 1 and the monster costs are item 7.
    r.push_back(make_field_data());
    r.push_back(make_other_data(c));
    r.push_back(make_awake_enable(c));
    r.push_back(make_gem_enable(ability, c));
    r.push_back(make_hand_enable(ability, c));
    r.push_back(make_hand_array());
    r.push_back(make_monster_cost(c));
    return r;
}

Value kind2(Ability& ability, int c) {
    const Value& stock = B_d::stock();
    // Without a readable front step the result is null, and no request is built.
    if (!stock.is_array() || stock.empty() || !stock[0].is_array() || stock[0].empty()) return Value();
    const Value& front = stock[0];
    // A missing cell or ability number becomes -1 instead of cancelling the request. A front step
    // of [12, 0, 0, [0, 2]] ends up as the pair [12, 2].
    int cell = -1;
    if (front.size() > 3 && front[3].is_array() && front[3].size() > 1 && front[3][1].is_number_integer())
        cell = front[3][1].get<int>();
    const int num = front[0].is_number_integer() ? front[0].get<int>() : -1;
    Value r = kind1(ability, c);
    // Overwriting item 0 turns the finished kind 1 list into kind 2; the pair then becomes item 8.
    r[0] = 2;
    r.push_back(Value::array({num, cell}));
    return r;
}

}  // namespace kolvex::cpu_request
