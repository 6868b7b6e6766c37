// The attack and move search: from the board an option leaves, every sequence of one to four
// attacks and moves of the CPU side, each scored after the end-of-turn step; the best value goes to
// max_value and its plan to max_value_A.
//
// The candidates are met by length first, and within a length in the order of their action lists
// (parents in order, then actors 0-3, then an actor's attacks on cells 0-2 and the avatar before
// its moves); only a strictly greater value replaces the best. The search walks depth first, which
// meets the plans of one length in that same order, and lets an equal value replace the best only
// when it comes from a shorter plan: the result is the one the length-by-length walk finds, with
// only four boards alive at a time.
#include "worker/Main.h"

namespace kolvex::worker {

namespace {

constexpr int kMaxActions = 4;
constexpr int kBanThreshold = 9;  // more attack options than this at the first level ban one actor

// push has no bounds check. Four actors with four targets give at most 16 attacks, which leaves 8
// slots for the moves of the three cell actors.
struct Options {
    std::array<ActionPair, 24> item{};
    int size = 0;
    void push(ActionPair a) { item[static_cast<std::size_t>(size++)] = a; }
};

}  // namespace

struct Main::Search_state {
    Board start;
    // One board per depth, saved right after that depth's action. Deeper calls write only later
    // slots, so score_plan can pass its own slot down by reference.
    std::array<Board, kMaxActions> kept;
    std::array<ActionPair, kMaxActions> path{};
    int best_length = 0;
    bool movable = false;
    int ban = -1;
    bool end_spell = false;
    int end_card = -1;
    std::optional<Target> target;
};

// The options of every actor but `ban` on now_field, in order; counts the attack options.
static int list_options(Main& m, bool movable, int ban, Options& out, std::array<bool, kPlaces>* enabled) {
    int attacks = 0;
    const int enemy_attack = m.now_field.at(m._enemy, kAvatar).attack;
    for (int actor = 0; actor < kPlaces; ++actor) {
        if (actor == ban) continue;
        const AttackFlags flags = m.attack_selectable(actor);
        for (int t = 0; t < kPlaces; ++t) {
            if (!flags[static_cast<std::size_t>(t)]) continue;
            // Codes 0 to 2 are opponent cells, 3 is an avatar without attack and 4 an avatar that
            // strikes back; 5 and up are moves to the cell numbered code minus 5.
            out.push({actor, t == kAvatar ? (enemy_attack > 0 ? 4 : 3) : t});
            ++attacks;
            if (enabled) (*enabled)[static_cast<std::size_t>(actor)] = true;
        }
        if (movable && actor < kCells)
            for (const ActionPair& mv : m.move_selectable(actor)) out.push(mv);
    }
    return attacks;
}

// Plays one action on a copy of parent, scores it as if the turn stopped there, then recurses into
// the follow-ups. now_field is scratch space that each call overwrites.
void Main::score_plan(Search_state& st, int depth, const Board& parent, ActionPair pair) {
    now_field = copy_field(parent);
    if (depth > 0) buff_update(now_field, false);
    if (pair[1] >= 5) move_phase(pair[0], pair[1] - 5);
    else attack_phase(pair[0], pair[1]);
    // Saved before the end spell and the end-of-turn step: those belong to scoring this plan only,
    // and follow-ups must start from the board the action left.
    st.kept[static_cast<std::size_t>(depth)] = copy_field(now_field);
    st.path[static_cast<std::size_t>(depth)] = pair;
    if (st.end_spell) use_spell_card(st.end_card, st.target);
    turn_end_effect();
    buff_update(now_field, true);
    int value = field_value(now_field);
    // Only the last action is docked: a plan ending in a move loses to one that reaches an equally
    // valued board by ending in an attack.
    if (pair[1] >= 5) value -= 1;
    const int length = depth + 1;
    // best_length is 0 while the empty plan leads, so a tie never displaces it. Among the other
    // plans, a one-action plan scoring 40 replaces a two-action plan that scored 40 earlier.
    if (value > max_value || (value == max_value && length < st.best_length)) {
        max_value = value;
        st.best_length = length;
        max_value_A.assign(st.path.begin(), st.path.begin() + length);
    }
    if (length >= kMaxActions) return;
    const Board& mine = st.kept[static_cast<std::size_t>(depth)];
    now_field = copy_field(mine);
    Options children;
    list_options(*this, st.movable, st.ban, children, nullptr);
    for (int i = 0; i < children.size; ++i) score_plan(st, depth + 1, mine, children.item[static_cast<std::size_t>(i)]);
}

void Main::simulation(const Board* _moto, std::string_view _type, int _first_card, int _end_card,
                      const std::optional<Target>& _target, int _sapphire_worth, bool _monster_available) {
    sapphire_worth = _sapphire_worth;
    monster_available = _monster_available;
    max_value = value_default;
    max_value_A.clear();
    auto st = std::make_unique<Search_state>();
    st->start = copy_field(_moto ? *_moto : default_field);
    buff_update(st->start, false);
    now_field = copy_field(st->start);
    const bool spell = _type == "spell";
    // A first card is played ahead of all actions and its result becomes the start of every plan.
    // An end card is held back instead: it is cast here for the empty plan alone, start stays
    // without it, and score_plan casts it after the last action of each other plan.
    if (spell && _first_card != -1) {
        use_spell_card(_first_card, _target);
        st->start = copy_field(now_field);
    } else if (spell) {
        use_spell_card(_end_card, _target);
        st->end_spell = _end_card != -1;
        st->end_card = _end_card;
        st->target = _target;
    } else if (!_type.empty()) {
        use_effect_card(_first_card, _end_card, _target);
        st->start = copy_field(now_field);
    }
    turn_end_effect();
    buff_update(now_field, true);
    max_value = field_value(now_field);  // the stop: the empty plan
    st->best_length = 0;

    now_field = copy_field(st->start);
    for (int s = 0; s < kSides && !st->movable; ++s)
        for (int c = 0; c < kCells && !st->movable; ++c) {
            const SkillList& k = st->start.at(s, c).skills;
            for (int i = 0; i < k.size; ++i) {
                // One skill of a fitting class opens moves for the whole search: class 3 on either
                // side, 2 on the CPU's, 1 on the opponent's. Without one, no moves are listed.
                const int cls = skill_row(k[i]).move_class;
                if (cls == 3 || (cls == 2 && s == _player) || (cls == 1 && s == _enemy)) {
                    st->movable = true;
                    break;
                }
            }
        }

    Options first;
    std::array<bool, kPlaces> enabled{};
    const int attacks = list_options(*this, st->movable, -1, first, &enabled);
    // From ten attacks up, the actor with the lowest attack among those able to strike is dropped
    // to cut the branching, its moves included. The strict comparison keeps the earlier actor on a
    // tie: attacks of 5, 2, 2 and 4 ban actor 1.
    if (attacks > kBanThreshold) {
        int lowest = 0;
        for (int actor = 0; actor < kPlaces; ++actor) {
            if (!enabled[static_cast<std::size_t>(actor)]) continue;
            const int a = now_field.at(_player, actor).attack;
            if (st->ban == -1 || a < lowest) {
                st->ban = actor;
                lowest = a;
            }
        }
    }
    for (int i = 0; i < first.size; ++i) {
        const ActionPair pair = first.item[static_cast<std::size_t>(i)];
        if (pair[0] == st->ban) continue;
        score_plan(*st, 0, st->start, pair);
    }
    sapphire_worth = 0;
}

void Main::move_phase(int _from, int _to) {
    Board& b = now_field;
    const auto me = static_cast<std::size_t>(_player);
    Cell& m = b.at(_player, _from);
    m.moves += 1;
    const Cell& A = b.at(_enemy, facing(_from));
    Cell& B = b.at(_enemy, facing(_to));
    // Without these skills or an available monster, changing lanes has a price. Between two
    // occupied lanes it is twice the difference: leaving an attack of 5 to face 2 costs 6, the
    // reverse gains 6. Leaving an attacker for an empty lane costs three times its attack, or 100
    // if the avatar has less health left than that: with 5 left, an attack of 5 costs 15 and one
    // of 6 costs 100.
    if (!monster_available && !m.skills.has(2) && !m.skills.has(142) && !m.skills.has(250)) {
        if (A.occupied() && B.occupied()) {
            b.adjust[me] -= 2 * (A.attack - B.attack);
        } else if (A.occupied()) {
            const Cell& avatar = b.at(_player, kAvatar);
            b.adjust[me] -= avatar.health - avatar.damage < A.attack ? 100 : 3 * A.attack;
        }
    }
    const SkillList skills = m.skills;
    if (skills.has(190)) b.draw[me] += 1;
    if (skills.has(196))
        for (int s = 0; s < kSides; ++s)
            for (int c = 0; c < kCells; ++c)
                if (b.at(s, c).occupied() && !b.at(s, c).doll) b.at(s, c).lasting_attack -= 1;
    if (skills.has(142)) b.adjust[me] += 12;
    if (skills.has(248)) b.adjust[me] += 10;
    if (skills.has(250)) b.adjust[me] += 60;
    if (skills.has(252)) b.adjust[me] += 10;
    if (skills.has(280)) {
        m.lasting_attack += 1;
        m.lasting_health += 1;
    }
    if (skills.has(289))
        for (int s = 0; s < kSides; ++s)
            for (int c = 0; c < kCells; ++c)
                if (b.at(s, c).occupied() && !(s == _player && c == _from)) damage(2, s, c, kAbility);
    if (skills.has(318)) {
        int sum = 0;
        for (int c = 0; c < kCells; ++c) {
            if (b.at(_enemy, c).occupied() && b.at(_enemy, c).doll) sum += monster_value(_enemy, c);
            if (b.at(_player, c).occupied() && b.at(_player, c).doll) sum -= monster_value(_player, c);
        }
        b.adjust[me] += sum;
    }
    if (skills.has(328) && B.occupied() && B.attack <= 3) B.empty = true;
    if (skills.has(356))
        for (int c = 0; c < kCells; ++c)
            if (b.at(_enemy, c).occupied()) damage(1, _enemy, c, kAbility);
    // The move comes last because the steps above reach the unit through m and _from, which still
    // name its old cell.
    move_field(_player, _from, _player, _to, true);
    death_check();
}

void Main::attack_phase(int _actor, int _code) {
    Board& b = now_field;
    const int T = _code == 4 ? kAvatar : _code;
    const bool cell_actor = _actor < kCells;
    Cell& A = b.at(_player, _actor);
    Cell& t = b.at(_enemy, T);
    if (cell_actor && A.skills.has(199)) A.timed_attack += 3;
    if (T < kCells) {
        const bool facing_t = cell_actor && _actor == facing(T);
        if (t.skills.has(200) && facing_t) t.lasting_health += 3;
        // This also wipes the 3 points skill 199 has just added. Skill 221 is applied afterwards,
        // so with both the attacker ends on a lasting attack of -1.
        if (t.skills.has(117) && facing_t) A.base_attack = A.timed_attack = A.lasting_attack = 0;
        if (t.skills.has(221) && cell_actor) A.lasting_attack = -1;
    }
    buff_update(now_field, false);
    const int before = t.damage;
    // Both strengths are read once, after buff_update and before either hit lands, so the target
    // strikes back with the attack it had even when the blow kills it.
    const int blow = A.attack, back = t.attack;
    const int target_id = t.unit_id;
    if (cell_actor) {
        A.attacks += 1;
        damage(blow, _enemy, T, kCombatMonster, A.unit_id);
    } else {
        damage(blow, _enemy, T, kCombatAvatar);
        A.attack = 0;
    }
    if (T < kCells) {
        if (back > 0) damage(back, _player, _actor, kCombatMonster, target_id);
    } else if (back > 0) {
        damage(back, _player, _actor, kCombatAvatar);
        t.attack = 0;
    }
    // Skill 62 takes the attack off the count only when a cell target's damage rose; a blow that
    // added no damage, or one at the avatar, still counts.
    if (cell_actor && A.skills.has(62) && T < kCells && t.damage > before) A.attacks -= 1;
    death_check();
}

// Regroups the plan without reordering inside a group: cell attacks and moves, then code 4, then
// code 3. So [0,3], [1,0], [2,4] becomes [1,0], [2,4], [0,3].
std::vector<ActionPair> Main::to_player_attack_sort(const std::vector<ActionPair>& _plan) {
    std::vector<ActionPair> out;
    out.reserve(_plan.size());
    for (const ActionPair& p : _plan)
        if (p[1] <= 2 || p[1] >= 5) out.push_back(p);
    for (const ActionPair& p : _plan)
        if (p[1] == 4) out.push_back(p);
    for (const ActionPair& p : _plan)
        if (p[1] == 3) out.push_back(p);
    return out;
}

}  // namespace kolvex::worker
