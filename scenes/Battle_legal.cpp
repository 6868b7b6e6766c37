// Battle: what the side to move may do. The local player's touches are gated by these rules; the
// headless drivers pick among the entries they list.
#include <algorithm>
#include <array>
#include <span>
#include <utility>

#include "battle/Ability.h"
#include "battle/Rules_names.h"
#include "battle/B_d.h"
#include "battle/Board_env.h"
#include "battle/Field_sprite.h"
#include "battle/Monster_sprite.h"
#include "battle/Player_sprite.h"
#include "battle/Table_facts.h"
#include "core/S_d.h"
#include "platform/clock/Juggler.h"
#include "scenes/Battle.h"
#include "scenes/Battle_tutorial.h"
#include "utls/Card.h"

namespace kolvex {
namespace {

namespace skill = unit_skill;


// Null for an empty place and for a side or place out of range, so callers can probe freely.
// Places 0 to 2 are the cells and 3 is the avatar. The board keeps ownership of the record.
const Unit_record* unit(int side, int place) {
    if (side < 0 || side > 1 || place < 0 || place > 3) return nullptr;
    return B_d::field_A[static_cast<std::size_t>(side)][static_cast<std::size_t>(place)].get();
}

// An empty place has no skills, which lets callers pass the result of unit() without testing it.
bool has(const Unit_record* u, int id) { return u && u->has_skill(id); }

// The avatar at place 3 is not a doll; only cells are looked up as monsters.
bool is_doll(int side, int place) {
    const Monster_sprite* m = place < 3 ? B_d::monster(side, place) : nullptr;
    return m && m->doll;
}

// A cell can take a unit when no monster stands on it and it is not lava. The field type is
// indexed without a range check, so the cell must be 0 to 2.
bool free_cell(int side, int cell) {
    return !B_d::monster(side, cell) &&
           B_d::field_type()[static_cast<std::size_t>(side)][static_cast<std::size_t>(cell)] != lava_cell;
}

// Uses the prepared facts of the card when there are any, else searches its table row for a skill
// with blessing timing. A malformed row means no blessing.
bool has_blessing(const Card& card) {
    if (const Table_facts::Card* facts = Table_facts::card(card.card_number)) return facts->blessing;
    const Value& row = Board_env::card_row(card.card_number);
    if (!row.is_array() || row.size() <= card_column::skills || !row[card_column::skills].is_array()) return false;
    for (const Value& s : row[card_column::skills])
        if (s.is_number_integer() && Board_env::skill_timing(s.get<int>()) == blessing_timing) return true;
    return false;
}

bool is_spell(const Card& card) {
    if (const Table_facts::Card* facts = Table_facts::card(card.card_number)) return facts->spell;
    const Value& row = Board_env::card_row(card.card_number);
    if (!row.is_array() || row.size() <= card_column::type || !row[card_column::type].is_string()) return false;
    return row[card_column::type].get_ref<const std::string&>() == "spell";
}

// The ability number of the card's first skill; later skills are not looked at. -1 means there is
// none, and callers must test for it before asking for a dry run.
int spell_ability(const Card& card) {
    if (const Table_facts::Card* facts = Table_facts::card(card.card_number)) return facts->first_ability;
    const Value& row = Board_env::card_row(card.card_number);
    if (!row.is_array() || row.size() <= card_column::skills || !row[card_column::skills].is_array() ||
        row[card_column::skills].empty() || !row[card_column::skills][0].is_number_integer())
        return -1;
    return Ability::skill_ability(row[card_column::skills][0].get<int>());
}

// What a dry run allows a spell or a Jewel power: its check (0 no target, 1 the flagged places, 2
// not usable) and the flagged places as bits (side * 4 + place).
struct Cast {
    // Starts as not usable, so a Cast nobody filled in adds no entry.
    int check = 2;
    unsigned places = 0;
};

// Shrinks the answer to two numbers that are cheap to keep and copy. Side 1, place 2 becomes bit 1
// * 4 + 2 = 6. The flags are read for check 1 alone; in the other cases places stays 0.
Cast cast_of(const Play_answer& r) {
    Cast cast{r.check, 0};
    if (r.check == 1)
        for (int s = 0; s < 2; ++s)
            for (int p = 0; p < 4; ++p)
                if (r.select_array.flagged(s, p)) cast.places |= 1U << (s * 4 + p);
    return cast;
}

// The entries of one cast: `untargeted` for check 0, else one per flagged place in side-then-place
// order, [code, P, a, side, place].
void add_cast(std::vector<Battle::Legal_entry>& out, const Cast& cast, const Battle::Legal_entry& untargeted, int a) {
    // A check of 2 passes both tests and adds nothing. For a spell with number id, a flag on side
    // 1, place 2 turns the pattern [7, P, id, 0, 0] into [7, P, id, 1, 2]; for a Jewel power, item
    // 2 becomes 3 instead.
    if (cast.check == 0) out.push_back(untargeted);
    if (cast.check == 1)
        for (int s = 0; s < 2; ++s)
            for (int p = 0; p < 4; ++p)
                if (cast.places & (1U << (s * 4 + p))) out.push_back({untargeted[0], untargeted[1], a, s, p});
}

// Column 3 of the gem's row lists one power per gem level. A negative level is read as level 0,
// and -1 is returned when the row has no usable number for the level.
int jewel_power(int P) {
    const Value& row = Board_env::gem_row(B_d::gem()[static_cast<std::size_t>(P)]);
    const std::size_t level = static_cast<std::size_t>(std::max(0, B_d::gem_level()[static_cast<std::size_t>(P)]));
    if (!row.is_array() || row.size() <= 3 || !row[3].is_array() || level >= row[3].size() ||
        !row[3][level].is_number_integer())
        return -1;
    return row[3][level].get<int>();
}

}  // namespace

// What the monster on a cell may still do this turn, worked out from its attack and move counts.
// An empty cell can do nothing. The avatar is not handled here; the callers test it on their own.
Battle::Actions Battle::action_enable(int P, int cell) {
    const Monster_sprite* m = B_d::monster(P, cell);
    if (!m) return {};
    // With a turn_count of 0 a monster may not act unless it has haste.
    if (m->turn_count == 0 && !m->has_skill(skill::haste)) return {};
    if (m->has_skill(skill::immovable) || m->has_skill(skill::palsy)) return {};
    const int a = m->attack_count, mv = m->move_count;
    // The double move is a skill of the avatar, yet it applies to every monster on that side.
    const bool twice_moving = has(unit(P, 3), skill::double_move);
    const bool two = m->has_skill(skill::twice), keep = m->has_skill(skill::keep_attacking);
    const Actions both{true, true}, attack_only{true, false}, none{};
    if (twice_moving) {
        // This has to come first: after one move a second move is still open but attacking is not,
        // whatever attack skills the monster has.
        if (mv == 1) return {false, true};
        // The first attack closes moving and the second closes everything: 0 attacks give both
        // actions, 1 gives attack only, 2 give none.
        if (two) return mv >= 2 || a >= 2 ? none : a == 1 ? attack_only : both;
        // Like the case above, but without an upper limit on attacks; once it has attacked, the
        // monster can only attack again.
        if (keep) return mv >= 2 ? none : a >= 1 ? attack_only : both;
        return a >= 1 || mv >= 2 ? none : both;
    }
    // Without the double move a single move ends the turn of the monster, even if it could have
    // attacked twice or without limit.
    if (two) return mv >= 1 || a >= 2 ? none : a == 1 ? attack_only : both;
    if (keep) return mv >= 1 ? none : a >= 1 ? attack_only : both;
    // The plain case: one attack or one move, not both.
    return a + mv >= 1 ? none : both;
}

namespace {

// At most four places (three cells and the avatar), kept without the heap: the listing asks for
// them for every unit on every decision.
struct Places {
    std::array<int, 4> at{};
    std::size_t n = 0;
    // No bounds check, so a finder may add at most four places in one run.
    void push_back(int p) { at[n++] = p; }
    bool empty() const { return n == 0; }
    const int* begin() const { return at.data(); }
    const int* end() const { return at.data() + n; }
};

// Lists the opposing places a unit may attack, in the order they are to be offered. out must be
// empty on entry, because the taunt rule below decides by whether anything has been added.
void attack_places(int P, int place, Places& out) {
    const int O = 1 - P;
    const Unit_record* A = unit(P, place);
    if (!A) return;
    const bool avatar_attacker = place == 3;
    // The two sides face each other mirrored: cell 0 faces cell 2, cell 1 faces cell 1, and cell 2
    // faces cell 0. The avatar is taken to face the middle.
    const int facing = avatar_attacker ? 1 : 2 - place;
    // A straight attacker has exactly one target: the unit facing it or, if that cell is empty or
    // refuses it, the avatar. From cell 0 that is cell 2, else place 3. The taunt, untouchable and
    // avatar guard rules further down are not consulted.
    if (A->has_skill(skill::straight)) {
        const int f = place == 1 || avatar_attacker ? 1 : facing;
        const Unit_record* T = unit(O, f);
        // The avatar's straight attack on a dolls-only unit is refused like any non-doll's.
        const bool refused = T && T->has_skill(skill::dolls_only) && !is_doll(P, place);
        out.push_back(T && !refused ? f : 3);
        return;
    }
    // Whether the unit on cell t can be chosen at all. Under no_weaker a target with equal attack
    // is still allowed; only a lower one is ruled out. The dolls_only rule does not bind an
    // attacking avatar on this path.
    auto eligible = [&](int t) {
        const Unit_record* T = unit(O, t);
        if (!T) return false;
        if (T->has_skill(skill::untouchable)) return false;
        if (A->has_skill(skill::no_weaker) && T->attack < A->attack) return false;
        if (!avatar_attacker && T->has_skill(skill::dolls_only) && !is_doll(P, place)) return false;
        return true;
    };
    // The avatar can be closed from either side: by a skill of the attacker or by a guard on the
    // defending avatar.
    const bool avatar_open = !A->has_skill(skill::no_avatar) && !has(unit(O, 3), skill::avatar_guard);
    const bool only_avatar = A->has_skill(skill::avatar_only);
    const std::array<int, 2> edge{1, facing};
    const std::array<int, 3> wide{0, 1, 2};
    // An edge cell reaches the middle and the cell facing it: cell 0 reaches 1 and 2, cell 2
    // reaches 1 and 0. The middle cell and the avatar reach all three. The span only views the
    // local arrays, so it must not outlive this function.
    const std::span<const int> reach = place == 0 || place == 2 ? std::span<const int>(edge) : std::span<const int>(wide);
    // An avatar_only attacker skips the cells entirely, so a taunting unit does not hold it back.
    if (!only_avatar) {
        for (const int t : reach)
            if (eligible(t) && unit(O, t)->has_skill(skill::taunt)) out.push_back(t);
        // Taunting units that can be attacked become the only targets, and the avatar is left out
        // too. A taunt out of reach, or on a unit that is not eligible, forces nothing.
        if (!out.empty()) return;
        for (const int t : reach)
            if (eligible(t)) out.push_back(t);
    }
    if (avatar_open) out.push_back(3);
}

// A move goes one cell sideways: the edges lead to the middle and the middle to both edges.
// Crossing from 0 to 2 takes two moves.
void move_places(int P, int cell, Places& out) {
    if (cell == 0 || cell == 2) {
        if (free_cell(P, 1)) out.push_back(1);
    } else if (cell == 1) {
        if (free_cell(P, 0)) out.push_back(0);
        if (free_cell(P, 2)) out.push_back(2);
    }
}

// Returns the places by value, so a range-for over the result keeps them alive for the whole loop.
Places listed_places(void (*find)(int, int, Places&), int P, int place) {
    Places places;
    find(P, place, places);
    return places;
}

}  // namespace

std::vector<int> Battle::attack_targets(int P, int place) {
    Places places;
    attack_places(P, place, places);
    return {places.begin(), places.end()};
}

std::vector<int> Battle::move_targets(int P, int cell) {
    Places places;
    move_places(P, cell, places);
    return {places.begin(), places.end()};
}

// While the memo is on, a repeated question for the same side gets the stored list without a look
// at the board, so the list is right only as long as the battle has not changed. The returned
// reference points at the one shared buffer and the next listing overwrites it.
const std::vector<Battle::Legal_entry>& Battle::legal_entries(int P) {
    if (legal_memo_on_ && legal_memo_side_ == P) return legal_memo_;
    list_legal_entries(P, legal_memo_);
    // With the memo off the side is stored as -1, so switching it on later cannot bring back a
    // list made before.
    legal_memo_side_ = legal_memo_on_ ? P : -1;
    return legal_memo_;
}

// Fills out with five-number entries: cards first, then the Jewel power, the code 10 action, the
// avatar's attacks, and each cell's attacks and moves. A side that is not to move gets an empty
// list.
void Battle::list_legal_entries(int P, std::vector<Legal_entry>& out) {
    out.clear();
    if (P != B_d::mover()) return;
    const std::size_t i = static_cast<std::size_t>(P);
    const int mana = B_d::check_mana(P);
    // A member buffer, reused so that listing does not allocate each time. Its raw pointers belong
    // to the hand and are good for this listing only.
    std::vector<Card*>& hand = legal_hand_;
    hand.clear();
    for (const auto& c : B_d::hand_A[i])
        if (c) hand.push_back(c.get());
    // Sorting by card number makes the order of the entries independent of how the cards lie in
    // the hand.
    std::sort(hand.begin(), hand.end(), [](const Card* a, const Card* b) { return a->total_card_number < b->total_card_number; });
    // A dry run answers from the battle as it stands, which the listing does not change: spells of
    // one ability number (copies of a card, mostly) are asked once.
    std::array<std::pair<int, Cast>, 8> asked{};
    std::size_t asked_count = 0;
    auto spell_cast = [&](int num) {
        for (std::size_t k = 0; k < asked_count; ++k)
            if (asked[k].first == num) return asked[k].second;
        const Cast cast = cast_of(ability->play(num, P, true));
        // The first eight different abilities are remembered; further ones are still answered,
        // just asked again each time.
        if (asked_count < asked.size()) asked[asked_count++] = {num, cast};
        return cast;
    };
    for (const Card* card : hand) {
        // A card needs enough mana and enough soul; failing either, it adds no entry.
        if (card->cost > mana || card->soul > B_d::soul_now()[i]) continue;
        const int id = card->total_card_number;
        if (is_spell(*card)) {
            const int num = spell_ability(*card);
            if (num < 0) continue;
            add_cast(out, spell_cast(num), {7, P, id, 0, 0}, id);
            continue;
        }
        for (int c = 0; c < 3; ++c)
            if (free_cell(P, c)) out.push_back({1, P, id, 0, c});
        // A blessing goes to the avatar at place 3, so the card can be offered even when no cell
        // is free.
        if (has_blessing(*card)) out.push_back({11, P, id, 0, 3});
    }
    const int cost = B_d::gem_cost()[i];
    if (B_d::gem_available()[i] && cost <= mana) {
        const int power = jewel_power(P);
        if (power >= 0) add_cast(out, cast_of(ability->play(power, P, true)), {5, P, 0, -1, -1}, 3);
    }
    // Open only at gem level 0, with two soul and the mana the power itself would cost. It is
    // tested apart from the power, so it can be listed while the power is unavailable.
    if (mana >= cost && B_d::soul_now()[i] >= 2 && B_d::gem_level()[i] == 0) out.push_back({10, P, 3, P, 4});
    const Unit_record* avatar = unit(P, 3);
    // The avatar attacks only with an attack above 0 and without palsy.
    if (avatar && avatar->attack > 0 && !avatar->has_skill(skill::palsy))
        for (const int t : listed_places(attack_places, P, 3)) out.push_back({4, P, 3, 1 - P, t});
    for (int c = 0; c < 3; ++c) {
        const Actions can = action_enable(P, c);
        if (can.attack)
            for (const int t : listed_places(attack_places, P, c)) out.push_back({4, P, c, 1 - P, t});
        if (can.move)
            for (const int t : listed_places(move_places, P, c)) out.push_back({3, P, c, P, t});
    }
}

// The same list as JSON arrays. These are copies, so they stay valid when the shared list is
// filled again.
std::vector<Value> Battle::legal_actions(int P) {
    std::vector<Value> out;
    for (const Legal_entry& e : legal_entries(P)) out.push_back(entry_value(e));
    return out;
}

Value Battle::entry_value(const Legal_entry& e) {
    // Filled in place: a list written from braces builds each item twice.
    Value v(Value::value_t::array);
    Value::array_t& items = v.get_ref<Value::array_t&>();
    items.reserve(e.size());
    for (const int n : e) items.emplace_back(n);
    return v;
}

// The full dry-run answer, flagged places included, for callers that need more than the listing
// keeps. Without a power for the current level it answers 2, not usable.
Play_answer Battle::jewel_check(int P) {
    const int power = jewel_power(P);
    if (power < 0) return Play_answer{2};
    return ability->play(power, P, true);
}

}  // namespace kolvex

// ---- highlights and prompts ----------------------------------------------------------------------
// What the local player may do, drawn on the board and kept in e_A, highlights and hand_pulses.
// Only the local player is gated here; entries from the CPU, the peer or a replay are checked by
// check_entry instead.

namespace kolvex {
namespace {

namespace colour {
constexpr int both = 0x00FF00, attack_only = 0x88FF00, move_only = 0x00FF88, cast = 0x00FFFF;
}  // namespace colour

namespace prompt {
constexpr int your_turn = 0, cast_it = 8, swipe_to_cast = 9, spell_target = 10, summon_cell = 12, not_available = 17,
              blessing_only = 48, summon_or_blessing = 49;
}  // namespace prompt

constexpr double slow = 0.5, quick = 0.3;
constexpr int status_pulse_runs = 500;
constexpr double hand_zone_y = 620;  // a held card below this line still lies in the hand
// The check value of a dry run that means the spell or power cannot be used now.
constexpr int no_check = 2;

// The card being held, found by its number in the hand of the side that picked it up. Null when
// nothing is held (pick is 0) or when the card has left that hand; the hand keeps ownership.
Card* held_card() {
    if (B_d::pick() == 0 || B_d::pick_player() < 0 || B_d::pick_player() > 1) return nullptr;
    for (const auto& c : B_d::hand_A[static_cast<std::size_t>(B_d::pick_player())])
        if (c && c->total_card_number == B_d::pick()) return c.get();
    return nullptr;
}

bool affordable_now(int P, const Card& card) {
    return card.cost <= B_d::check_mana(P) && card.soul <= B_d::soul_now()[static_cast<std::size_t>(P)];
}

}  // namespace

bool Battle::detect_skill(int skill, const Unit_record* u) { return has(u, skill); }

void Battle::light(int side, int place, int colour, double period, int mode) {
    // Recorded even when nothing is drawn, so a headless run can still read what would be lit.
    highlights.push_back({side, place, colour, period, mode});
    if (B_d::total_sprite()) B_d::field_selectable_start(side, place, colour, period, mode);
}

void Battle::status_pulse(bool on) {
    if (!B_d::total_sprite()) return;
    platform::Juggler& clock = Board_env::clock();
    for (const auto& side : B_d::field_A)
        for (const auto& u : side) {
            if (!u) continue;
            for (const auto& icon : u->status_icons()) {
                if (!icon) continue;
                // Any running pulse is dropped and the size restored first, so repeated calls do
                // not stack tweens and no icon stays shrunk. With on false, this reset is all that
                // happens.
                clock.remove_tweens(icon.get());
                icon->set_scale(1);
                if (on && icon->effect)
                    clock.tween(icon.get(), 1.0, platform::Transitions::ease_in)
                        .animate(icon->scale_x, 0)
                        .animate(icon->scale_y, 0)
                        .reverse()
                        .repeat_count(status_pulse_runs);
            }
        }
}

// Works out what the side to move may start with and marks it in e_A, while highlights and
// hand_pulses record what is lit. A side that is not available for input leaves with all three
// empty.
void Battle::field_selectable() {
    if (S_d::replay()) return;
    e_A.clear();
    highlights.clear();
    hand_pulses.clear();
    const int P = B_d::mover();
    const std::size_t i = static_cast<std::size_t>(P);
    // Starts the pulse once and keeps it until status_tween is cleared. Against the CPU it waits
    // for the local player's turn. It stands before the input test, so online the icons also pulse
    // during the opponent's turn.
    if (!status_tween && (!S_d::ai() || P == B_d::player())) {
        status_tween = true;
        status_pulse(true);
    }
    if (!B_d::available(P)) return;
    // A held card replaces the whole board selection: only the places that card can go to are of
    // interest.
    if (held_card()) {
        hand_selectable();
        return;
    }
    B_d::message_change(prompt::your_turn);
    // In the tutorial the row's mask decides what may act; elsewhere everything may.
    Mask allow;
    for (auto& side : allow.place) side.fill(true);
    if (tutorial) allow = tutorial->rest_mask();
    const int mana = B_d::check_mana(P);
    if (B_d::gem_available()[i] && B_d::gem_cost()[i] <= mana && allow.at(P, 4)) {
        const int power = jewel_power(P);
        // The same tests as in the listing, plus the tutorial mask. Here it is enough that the
        // power is usable; its targets are not needed yet.
        if (power >= 0 && ability->play(power, P, true).check != no_check) {
            e_A.place[i][4] = true;
            light(P, 4, colour::both, slow);
        }
    }
    if (mana >= B_d::gem_cost()[i] && B_d::soul_now()[i] >= 2 && B_d::gem_level()[i] == 0 && allow.at(P, 5)) {
        e_A.place[i][5] = true;
        light(P, 5, colour::both, slow, 2);
    }
    const Unit_record* avatar = unit(P, 3);
    if (avatar && avatar->attack > 0 && !avatar->has_skill(skill::palsy) && allow.at(P, 3)) {
        e_A.place[i][3] = true;
        light(P, 3, colour::both, slow);
    }
    for (int c = 0; c < 3; ++c) {
        if (!allow.at(P, c)) continue;
        const Actions can = action_enable(P, c);
        // A monster that can do nothing stays dark and cannot be picked as the acting unit.
        if (!can.attack && !can.move) continue;
        e_A.place[i][static_cast<std::size_t>(c)] = true;
        light(P, c, can.attack && can.move ? colour::both : can.attack ? colour::attack_only : colour::move_only, slow);
    }
    if (tutorial && tutorial->turn_end_allowed() && B_d::total_sprite()) B_d::turn_selectable_start();
    hand_enable(P);
}

// Lights the cards that could be played now. It leaves e_A alone, since that holds board places;
// the cards go into hand_pulses by number.
void Battle::hand_enable(int P) {
    const std::size_t i = static_cast<std::size_t>(P);
    bool free = false;
    for (int c = 0; c < 3; ++c) free = free || free_cell(P, c);
    for (const auto& card : B_d::hand_A[i]) {
        if (!card || !affordable_now(P, *card)) continue;
        bool playable = false;
        if (is_spell(*card)) {
            const int num = spell_ability(*card);
            // A spell glows only if a dry run finds a use for it, with or without a target.
            playable = num >= 0 && ability->play(num, P, true).check != no_check;
            // 0 stands for no restriction; any other number is the one card the tutorial lets the
            // player use.
            const int only = tutorial ? tutorial->only_card() : 0;
            if (playable && only != 0 && only != card->total_card_number) playable = false;
        } else {
            const int only = tutorial ? tutorial->only_card() : 0;
            // A card the tutorial does not name stays dark, blessing or not.
            if (only != 0 && only != card->total_card_number) continue;
            // One free cell is enough for a unit card to glow, and a blessing makes up for a full
            // board.
            playable = free || has_blessing(*card);
        }
        if (!playable) continue;
        hand_pulses.emplace_back(card->total_card_number, colour::both);
        if (B_d::total_sprite()) card->start();
    }
}

// Marks where the held card may be released. e_A is emptied first, so when no card is held, or the
// card cannot be paid for, no place accepts it.
void Battle::hand_selectable() {
    if (S_d::replay()) return;
    e_A.clear();
    Card* card = held_card();
    if (!card) return;
    const int P = B_d::pick_player();
    const std::size_t i = static_cast<std::size_t>(P);
    if (!B_d::available(P) || !affordable_now(P, *card)) return;
    Mask allow;
    for (auto& side : allow.place) side.fill(true);
    if (tutorial) {
        allow = tutorial->hand_mask();
        const int only = tutorial->only_card();
        if (only != 0 && only != card->total_card_number) allow = Mask{};
    }
    if (!is_spell(*card)) {
        bool cells = false;
        for (int c = 0; c < 3; ++c) {
            if (!free_cell(P, c) || !allow.at(P, c)) continue;
            cells = true;
            e_A.place[i][static_cast<std::size_t>(c)] = true;
            light(P, c, colour::both, slow);
        }
        const bool blessing = has_blessing(*card);
        if (blessing) {
            e_A.place[i][3] = true;
            light(P, 3, colour::both, slow);
        }
        // The prompt names the choices that are open. With neither a cell nor a blessing, the
        // message is left as it was.
        if (cells && blessing) B_d::message_change(prompt::summon_or_blessing);
        else if (cells) B_d::message_change(prompt::summon_cell);
        else if (blessing) B_d::message_change(prompt::blessing_only);
        return;
    }
    const int num = spell_ability(*card);
    // Both branches below also test num, so a card without an ability falls through to the
    // not-available prompt whatever the default answer holds.
    const Play_answer r = num >= 0 ? ability->play(num, P, true) : Play_answer{};
    if (num >= 0 && r.check == 0) {
        // A spell without a target flags no place; e_A.free marks it as castable instead.
        e_A.free = true;
        // y grows down the screen, so a card at 700 still lies in the hand and the prompt asks for
        // a swipe, while one at 500 has been lifted out and glows as ready to cast.
        if (card->y > hand_zone_y) {
            B_d::message_change(prompt::swipe_to_cast);
        } else {
            B_d::message_change(prompt::cast_it);
            hand_pulses.emplace_back(card->total_card_number, colour::cast);
            if (B_d::total_sprite()) card->start(colour::cast, quick);
        }
        return;
    }
    if (num >= 0 && r.check == 1) {
        for (int s = 0; s < 2; ++s)
            for (int p = 0; p < 4; ++p)
                if (r.select_array.flagged(s, p) && allow.at(s, p)) {
                    e_A.place[static_cast<std::size_t>(s)][static_cast<std::size_t>(p)] = true;
                    light(s, p, colour::both, slow);
                }
        B_d::message_change(prompt::spell_target);
        return;
    }
    B_d::message_change(prompt::not_available);
}

// Marks what an acting unit can be sent to. It adds to e_A and highlights without emptying them,
// so leftovers of an earlier selection must be removed by the caller.
void Battle::action_selectable(int place, const Value& targets, bool awaken, bool attackable) {
    if (S_d::replay()) return;
    const int P = B_d::mover();
    const int O = 1 - P;
    const std::size_t i = static_cast<std::size_t>(P);
    light(P, place, colour::both, slow, 1);
    // An explicit target table takes precedence: only its true items are marked, and awaken and
    // attackable are not looked at. A short or ragged table is read as far as it goes.
    if (targets.is_array()) {
        for (std::size_t s = 0; s < 2 && s < targets.size(); ++s)
            for (std::size_t p = 0; p < 4 && targets[s].is_array() && p < targets[s].size(); ++p)
                if (targets[s][p] == true) {
                    e_A.place[s][p] = true;
                    light(static_cast<int>(s), static_cast<int>(p), colour::both, quick);
                }
        return;
    }
    if (awaken) {
        e_A.place[i][5] = true;
        light(P, 4, colour::both, quick);
    }
    if (!attackable) return;
    // The avatar can attack but not move, and action_enable knows only monsters on cells, so its
    // answer is written out here.
    const Actions can = place == 3 ? Actions{true, false} : action_enable(P, place);
    if (can.attack)
        for (const int t : attack_targets(P, place)) {
            // Attacks are marked on the opponent's side and moves on the own side, so the side of
            // a marked place tells which of the two it stands for.
            e_A.place[static_cast<std::size_t>(O)][static_cast<std::size_t>(t)] = true;
            light(O, t, colour::both, quick);
        }
    if (can.move && place < 3)
        for (const int t : move_targets(P, place)) {
            e_A.place[i][static_cast<std::size_t>(t)] = true;
            light(P, t, colour::both, quick);
        }
}

}  // namespace kolvex
