// The choices around a monster coming into play: the cell (and the card, when the planner has
// found nothing better), whether a monster can still be paid, the on-play ability of a card, the
// record of a new monster and the targets its ability may take. Every board test reads the
// request's board.
#include <initializer_list>

#include "worker/Main.h"

namespace kolvex::worker {

namespace {

bool has_any(const Cell& c, std::initializer_list<int> skills) {
    for (const int k : skills)
        if (c.skills.has(k)) return true;
    return false;
}

constexpr int sapphire_doll_0 = 14, sapphire_doll_1 = 15;

}  // namespace

// Picks a card first and a cell second, and returns {instance id, cell}. An id of -2 stands for
// the doll, and {-1, 0} means that nothing can be summoned. The cell choice narrows `blocked` step
// by step: occupied cells, then forbidden ones, then ones merely better avoided.
std::array<int, 2> Main::summon(int posi) const {
    const Board& b = default_field;
    const Side& own = b[_player];
    const Side& enemy = b[_enemy];
    const auto me = static_cast<std::size_t>(_player);
    std::array<bool, kCells> blocked{};
    bool own_target = false, enemy_target = false, cover_skill = false;
    int n118 = 0;
    for (int c = 0; c < kCells; ++c) {
        blocked[static_cast<std::size_t>(c)] = own[c].occupied();
        if (own[c].occupied() && !own[c].skills.has(6)) own_target = true;
        if (enemy[c].occupied() && !enemy[c].skills.has(6)) enemy_target = true;
        // Each enemy with skill 118 raises the bar: a hand card needs health above this count, and
        // the doll a gem level of at least the count unless `covered` holds.
        if (enemy[c].occupied() && enemy[c].skills.has(118)) ++n118;
        if (own[c].occupied() && has_any(own[c], {164, 169, 324})) cover_skill = true;
    }
    const bool covered = n118 > 0 && cover_skill;

    int chosen = -1;
    // Starting at -1 lets a free card (score 0) be chosen, while a held free card (score -1.1)
    // never is.
    double best = -1;
    if (posi == -1) {
        for (std::size_t i = 0; i < hand_enable.size(); ++i) {
            const HandEntry& e = hand_enable[i];
            const CardRow& row = tables.card(e.card_number);
            const int a = row.play_hint, r = row.resonance_hint;
            bool eligible = false, held = false;
            if (a == 0 && r == 0) eligible = true;
            else if ((a == 2 || r == 2) && own_target) eligible = true;
            else if ((a == 3 || r == 3 || a == -1) && enemy_target) eligible = true;
            // With no target on either side, a card that wants one becomes playable but held. If
            // only the other side has a target, this line does not apply.
            if ((a == 2 || a == 3 || r == 2 || r == 3 || a == -1) && !own_target && !enemy_target) eligible = held = true;
            if (r == 1 && gem_level[me] == 0) eligible = held = true;
            const bool candidate = row.timing_hint != -1 && e.kind == CardKind::monster && eligible && row.health > n118;
            // Being held costs a little more than one point of cost: a held 3 scores 1.9 and loses
            // to an unheld 2, but beats an unheld 1. On equal scores the earlier card stays.
            const double score = e.cost - (held ? 1.1 : 0.0);
            if (candidate && score > best) {
                best = score;
                chosen = static_cast<int>(i);
            }
        }
    } else if (posi >= 0 && static_cast<std::size_t>(posi) < hand_enable.size()) {
        // A given position skips the hint and health tests of the search above.
        chosen = posi;
        best = hand_enable[static_cast<std::size_t>(posi)].cost;
    }
    const bool sapphire = _gem == 1 && !gem_enable.empty();
    if (chosen == -1 && !sapphire) return {-1, 0};
    int card = chosen == -1 ? -1 : hand_enable[static_cast<std::size_t>(chosen)].card_number;
    const bool doll = posi == -1 && sapphire &&
                      ((gem_level[me] == 1 && best <= 1) || card == sapphire_doll_0 || card == sapphire_doll_1 || chosen == -1);
    if (doll && gem_level[me] < n118 && !covered) return {-1, 0};

    for (int c = 0; c < kCells; ++c) {
        const Cell& f = enemy[facing(c)];
        // These cells are ruled out completely, even if none remains. In move_field, skill 149
        // deals 3 damage to a unit arriving opposite it.
        if (f.occupied() && has_any(f, {149, 236})) blocked[static_cast<std::size_t>(c)] = true;
    }
    if (blocked[0] && blocked[1] && blocked[2]) return {-1, 0};
    int id = chosen == -1 ? -2 : hand_enable[static_cast<std::size_t>(chosen)].instance_id;
    if (doll) {
        card = sapphire_monster[static_cast<std::size_t>(gem_level[me] == 1 ? 1 : 0)];
        id = -2;
    }
    auto is_free = [&](int c) { return !blocked[static_cast<std::size_t>(c)]; };
    auto free_count = [&] { return (is_free(0) ? 1 : 0) + (is_free(1) ? 1 : 0) + (is_free(2) ? 1 : 0); };
    // With a single free cell there is nothing to weigh, and the rules below may count on at least
    // two.
    if (free_count() == 1) {
        for (int c = 0; c < kCells; ++c)
            if (is_free(c)) return {id, c};
    }
    const Cell& my_avatar = own[kAvatar];
    const int my_life = my_avatar.health - my_avatar.damage;
    const int lead = my_life - (enemy[kAvatar].health - enemy[kAvatar].damage);
    for (int k = 0; k < kCells; ++k) {
        const Cell& e = enemy[k];
        if (e.occupied() && e.skills.has(231) && is_free(facing(k))) return {id, facing(k)};
        if (e.occupied() && e.skills.has(75) && is_free(facing(k))) return {id, facing(k)};
    }
    // Blocks the cells facing a skill only while another cell is free, so one always remains.
    // Skills avoided earlier therefore take precedence over later ones.
    auto avoid = [&](int skill) {
        for (int k = 0; k < kCells; ++k)
            if (enemy[k].occupied() && enemy[k].skills.has(skill) && is_free(facing(k)) && free_count() > 1)
                blocked[static_cast<std::size_t>(facing(k))] = true;
    };
    if (my_life > 8) avoid(112);
    if (card != 82)
        for (const int skill : {147, 99, 222, 334, 112, 92}) avoid(skill);
    if (card == 170 || card == 40)
        for (const int k : {0, 2})
            if (enemy[k].occupied() && is_free(k)) return {id, k};
    // The last cell is returned untested: at least one cell is free at this point, so if x and y
    // are blocked, z is not.
    auto prefer = [&](int x, int y, int z) -> std::array<int, 2> {
        if (is_free(x)) return {id, x};
        if (is_free(y)) return {id, y};
        return {id, z};
    };
    if (card == 133) {
        auto atk = [&](int k) { return enemy[k].occupied() ? enemy[k].attack : 0; };
        const int a0 = atk(0), a1 = atk(1), a2 = atk(2);
        // Own cell 2 faces enemy cell 0, so with enemy attacks 8, 5, 2 the first choice is the
        // cell opposite the 8.
        if (a0 >= a1 && a1 >= a2) return prefer(2, 1, 0);
        if (a1 >= a2 && a2 >= a0) return prefer(1, 0, 2);
        if (a2 >= a1 && a1 >= a0) return prefer(0, 1, 2);
        return prefer(1, 0, 2);
    }
    if (lead > 0) return enemy[0].skills.has(2) ? prefer(2, 1, 0) : prefer(1, 2, 0);
    return prefer(1, 2, 0);
}

// `_cost` and `_soul` are added on top of a monster's price: with 5 mana and `_cost` 2, a monster
// costing 3 still fits. Mana and soul have to suffice for the same entry. The gem route looks at
// mana alone.
bool Main::check_monster_playable(int _cost, int _soul) const {
    const auto me = static_cast<std::size_t>(_player);
    if (_gem == 1 && gem_available[me] && mana[me] >= _cost + gem_cost[me]) return true;
    for (const MonsterCost& m : monster_cost)
        if (mana[me] >= m.cost + _cost && soul[me] >= m.soul + _soul) return true;
    return false;
}

// The first fitting skill in the card's order decides. Timing 15 counts only at gem level 1, and
// -1 means that no skill fits.
int Main::sakebi(int _card_number) const {
    const bool awakened = gem_level[static_cast<std::size_t>(_player)] == 1;
    for (const int id : tables.card(_card_number).skills) {
        const SkillRow& row = skill_row(id);
        if (row.timing == 10 || (row.timing == 15 && awakened)) return row.ability;
    }
    return -1;
}

// Only the base values are filled in; attack and health stay 0 until buff_update has run on a
// board holding the record.
Cell Main::make_monster(int _card_number) const {
    const CardRow& row = tables.card(_card_number);
    Cell c;
    for (const int id : row.skills) c.skills.push(id);
    c.doll = row.doll;
    c.unit_id = _card_number;
    c.card_number = _card_number;
    c.empty = false;
    c.base_attack = row.attack;
    c.base_health = row.health;
    return c;
}

// Lists the possible targets in side and cell order. Except for ability 141, which looks for empty
// cells, units with skill 6 are left out. An ability without a case gives an empty list.
std::vector<Target> Main::make_effect_choice_A(int _ability, int _cell) const {
    const Board& b = default_field;
    std::vector<Target> out;
    auto visible = [&](int s, int p) { return b.at(s, p).occupied() && !b.at(s, p).skills.has(6); };
    // `_cell` is a place on the player's side, so the enemy cell with the same number remains a
    // target.
    auto not_source = [&](int s, int p) { return !(s == _player && p == _cell); };
    auto monsters = [&](auto keep) {
        for (int s = 0; s < kSides; ++s)
            for (int p = 0; p < kCells; ++p)
                if (visible(s, p) && not_source(s, p) && keep(b.at(s, p))) out.push_back({s, p});
    };
    switch (_ability) {
        case 25: case 77: case 91: case 95: case 114: case 139: case 142: case 143: case 144: case 145: case 146:
        case 147: case 308:
            monsters([](const Cell&) { return true; });
            break;
        case 104: monsters([](const Cell& c) { return c.attack >= 8; }); break;
        case 169:
        case 236:
            // Only the enemy's cells are scanned, so the source needs no exclusion. The attack
            // limit of 3 applies to ability 236 alone.
            for (int p = 0; p < kCells; ++p)
                if (visible(_enemy, p) && (_ability == 169 || b.at(_enemy, p).attack <= 3)) out.push_back({_enemy, p});
            break;
        case 20: case 233: case 251:
            for (int s = 0; s < kSides; ++s)
                for (int p = 0; p < kPlaces; ++p)
                    if (visible(s, p) && not_source(s, p)) out.push_back({s, p});
            break;
        // Tries three steps and stops at the first that succeeds: an empty cell of the player
        // facing an enemy, then the empty enemy cell facing the source, then all empty cells but
        // the source's. The first two return a single target.
        case 141: {
            for (int c = 0; c < kCells; ++c)
                if (c != _cell && b.at(_player, c).empty && b.at(_enemy, facing(c)).occupied()) return {{_player, c}};
            // The range test has to come first, because facing(3) is -1 and would index outside
            // the side.
            if (_cell >= 0 && _cell < kCells && b.at(_enemy, facing(_cell)).empty) return {{_enemy, facing(_cell)}};
            for (int s = 0; s < kSides; ++s)
                for (int p = 0; p < kCells; ++p)
                    if (b.at(s, p).empty && not_source(s, p)) out.push_back({s, p});
            break;
        }
        default: break;
    }
    return out;
}

}  // namespace kolvex::worker
