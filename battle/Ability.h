#pragma once
// Ability: the rules engine of one battle. The battle screen makes it after the board and keeps it
// for the battle; the effect layer calls next_play at the end of a chained clip.
//
// Every rule that changes the board runs as numbered steps on the effect stack B_d::stock (index 0
// runs next). next_play takes the front entry, drops it when the unit or hand card it names has
// gone, and runs it through play 0.01 s later on the animation clock; every step ends in exactly
// one continuation (a chained clip, next_play, a continuing operation, or a pause for a choice that
// the action log resumes). Triggers of one event are collected in stock_0st / stock_1st /
// stock_2nd and flushed in front of the stack in that order.
//
// The routines are split by group: Ability.cpp (construction, play, the case table), the stack
// runner (Ability_stack.cpp), the settle (Ability_settle.cpp), turns (Ability_turn.cpp), the battle
// end (Ability_end.cpp), board queries and random picks (Ability_board.cpp), target selection
// (Ability_target.cpp), the shared step patterns (Ability_patterns.cpp), the engine steps
// (Ability_engine.cpp) and the card-flow operations (Ability_draw.cpp, Ability_discard.cpp,
// Ability_summon.cpp, Ability_move.cpp, Ability_play.cpp, Ability_attack.cpp, Ability_damage.cpp,
// Ability_death.cpp, Ability_reveal.cpp, Ability_choice.cpp, Ability_hand_summon.cpp,
// Ability_search.cpp).
//
// Main thread of the device only. Stack entries and argument lists are plain values: a copy is a
// deep copy, so a choice is written into the entry at the front, never into a shared list.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "battle/Ability_step.h"
#include "battle/Battle_link.h"
#include "battle/Hand_facts.h"
#include "battle/Place.h"
#include "battle/Target_answer.h"
#include "platform/value.h"
#include "utls/card_rules.h"

namespace kolvex {

class Effect;
class Ability;
class Monster_sprite;
class Field_sprite;
class Card;

// One group of ability cases (engine steps, spells, skill abilities...). A case returns false
// when it has nothing for the number and step, which then act on nothing (see Ability::run).
using Ability_case = bool (*)(Ability&, Ability_step&);

// A case group with the ascending list of the numbers it has a case for. The list is what
// Ability::has_case and the table check read; the rules tests hold every list to its group.
struct Ability_group {
    Ability_case play;
    const std::vector<int>& (*numbers)();
};

// What the stack runner and the engine report to an observer (the scenario harness, diagnostics).
struct Stack_event {
    enum class Kind { push_front, push_back, run, drop, draw, settle };
    Kind kind = Kind::run;
    Value entry;        // the entry pushed, run or dropped
    int bound = 0;      // draw: the n of nextInt(n)
    int result = 0;     // draw: the number drawn
};

class Ability {
public:
    Ability(Battle_link battle, std::shared_ptr<Effect> effect);
    ~Ability();
    Ability(const Ability&) = delete;
    Ability& operator=(const Ability&) = delete;

    // ---- fields -------------------------------------------------------------------------------
    std::shared_ptr<Effect> effect;
    Battle_link bat;
    // Screen places of the cells (place 3 the avatar, 4 the Jewel), of the decks and the angle
    // table between places, taken from the board when the engine is made.
    std::array<std::array<Place, 5>, 2> p_A{};
    std::array<std::array<double, 2>, 2> deck_place_A{};
    using Radian_table = std::array<std::array<std::array<std::array<std::array<double, 2>, 4>, 2>, 4>, 2>;
    Radian_table radian_A{};
    Value damage_array = Value::array();
    Value summon_array = Value::array();
    Value bounce_array = Value::array();
    Value stock_array = Value::array();
    std::vector<int> death_array;
    std::vector<int> vanish_array;
    Value effect_array = Value::array();
    Value deck_back_array = Value::array();
    Value stock_0st = Value::array();
    Value stock_1st = Value::array();
    Value stock_2nd = Value::array();

    // Observer of pushes, runs, drops, settles and generator draws; empty by default.
    std::function<void(const Stack_event&)> tracer;

    // ---- the dispatcher (Ability.cpp) -----------------------------------------------------------
    // Runs one step of ability `num` for side P. With check set only the numbers 0, 1, the spells
    // and the Jewel powers may be asked; they answer without changing the battle.
    Play_answer play(int num, int P, bool check = false, const Value& A = Value(), int step = 0);
    // The same on a prepared call (the settle's statics set from_settle).
    void run(Ability_step& s);
    // Dry run of a stack entry: whether its step would act. It pushes nothing, starts no clip and
    // makes no continuation, but draws what the real run draws, so every device makes it at the
    // same point of the chain (the summon, move and death steps choose their pause with it).
    bool dry_run(const Value& entry);
    // The case groups play consults, in order.
    static const std::vector<Ability_group>& cases();
    // Whether some group of cases() lists `num`: a skill naming any other number acts on nothing.
    static bool has_case(int num);
    // Cases of this engine consulted before the built-in groups: the scenario tests stand in
    // for abilities with them. Empty in a battle.
    std::vector<std::function<bool(Ability&, Ability_step&)>> probe_cases;

    // ---- the stack runner (Ability_stack.cpp) ---------------------------------------------------
    void next_play();
    // next_play as a callback that is safe to keep in a tween or clip: it does nothing once the
    // engine is gone.
    std::function<void()> continuation();
    // A stack entry [num, side, false, A, step].
    static Value entry(int num, int side, Value A, int step = 0);
    void push_front(Value e);
    void push_back(Value e);
    // Puts stock_2nd, then stock_1st, then stock_0st in front of the stack, emptying them.
    void flush();
    // i when side 0 is to move, 1 - i otherwise: i = 0, 1 visits the side to move first.
    static int stocking(int i);
    // Calls fn after `seconds` on the animation clock (never cancelled; dropped with the engine).
    void wait(double seconds, std::function<void()> fn);
    void chara_move(double delay, int kind, int side, int place, bool next = false);
    // nextInt of the shared battle generator, reported to the tracer.
    int next_int(int n);

    // ---- the settle (Ability_settle.cpp) ------------------------------------------------------
    void status_check(bool end_of_turn = false, bool none_death = false);
    void overlap_check(int side, int cell, bool rancor = false);
    // The settle's derived values, as rules over the avatar's current skill list: the Jewel cost
    // from the table cost, the hand limit, and a side's Jewel uses per turn from its units.
    static int gem_cost_of(int table_cost, const std::vector<int>& avatar_skills);
    static int hand_limit_of(const std::vector<int>& avatar_skills);
    static int gem_use_max_of(int side);

    // ---- turns (Ability_turn.cpp) -----------------------------------------------------------------
    void turn_start();
    void turn_end();
    void turn_end_2();

    // ---- battle end (Ability_end.cpp) -----------------------------------------------------------
    void finish(int loser);
    void surrender();
    void surrender_2();
    bool finished() const { return finished_; }
    // The side that lost (-1 a draw); meaningful once finished().
    int loser() const { return loser_; }

    // ---- board queries and random picks (Ability_board.cpp) -------------------------------------
    static std::optional<std::array<int, 2>> detect_monster_position(int unit_id);
    static bool detect_skill(int skill_id);
    static std::vector<int> detect_skill_position(int skill_id);
    static std::vector<std::array<int, 2>> around_effect(int P, int num, bool living = false);
    static std::vector<std::array<int, 2>> limit_around_effect(int P, int num, int type);
    static std::vector<std::array<int, 2>> random_effect(bool with_avatars = false, int P = -1);
    void shuffle(int side);
    int choose_random(int type, int card_number = -1, int mana = 0);
    static void normal_shuffle(std::vector<int>& list);
    void change_monster(int side, int cell, int card_number);
    void copy_monster(int side, int cell, int from_side, int from_cell);
    // Hand card ids of side S sorted ascending, and one of them drawn at random (-1: empty hand).
    static std::vector<int> sorted_hand_ids(int S);
    int make_random(int S);

    // ---- target selection (Ability_target.cpp) --------------------------------------------------
    static Target_answer check_target(bool from_player = true, int type = 0, const Value& self = Value());
    // The lane table of the same question: a lane (side 0's cell k facing side 1's cell 2 - k) is
    // offered when check_target offers a cell of it; the default is the lane of its default target,
    // or the lowest lane when that is an avatar.
    static Target_answer check_target_line(bool from_player = true, int type = 0, const Value& self = Value());

    // ---- step patterns (Ability_patterns.cpp) ---------------------------------------------------
    static int check_gem(const std::string& colour);
    void trigger_ability(Ability_step& s, double hue = 0);
    static bool deck_tyohuku_check(int P);
    void death_ability(Ability_step& s);
    void choice_ability(Ability_step& s, int kind, double hue = 0);
    void choice_ability_2(Ability_step& s);
    void target_ability(Ability_step& s, bool from_player, int type, const Value& self, double hue = 0,
                        bool none = false);
    void target_ability_2(Ability_step& s, bool from_player, int type, const Value& self);
    void target_ability_ex(Ability_step& s, bool from_player, int type, const Value& self, int next);
    // The lane forms of target_ability and target_ability_2: the pick is [0, lane index].
    void target_line_ability(Ability_step& s, bool from_player, int type, const Value& self);
    void target_line_ability_2(Ability_step& s, bool from_player, int type, const Value& self);
    void selecting_ability(Ability_step& s, bool cip = false, const Value& d_A = Value(), int n = 1);
    void selecting_ability_2(Ability_step& s);
    void hand_ability(Ability_step& s);
    void change_control(int s1, int c1, int s2, int c2);
    static void delete_skill(int side, int cell, int skill);
    static bool check_skill(int side, int cell, int skill);
    // Pushes [s.num, s.P, false, s.A, k] at the front.
    void push_step(const Ability_step& s, int k);
    // A chained clip at the place of (side, place); the first of a step carries the chain.
    void chained_clip(const std::string& name, int side, int place, double hue = 0);

    // ---- engine steps (Ability_engine.cpp) ------------------------------------------------------
    static bool engine_case(Ability& a, Ability_step& s);
    // ---- spells 400-448 (Ability_spells.cpp), Jewel powers 500-542 and upkeep 600-606
    // (Ability_jewels.cpp) --------------------------------------------------------------------
    static bool spell_case(Ability& a, Ability_step& s);
    static bool jewel_case(Ability& a, Ability_step& s);
    // The numbers each of these groups has a case for, ascending.
    static const std::vector<int>& engine_numbers();
    static const std::vector<int>& spell_numbers();
    static const std::vector<int>& jewel_numbers();

    // A chain that runs more steps than this without handing back has looped (two triggers that
    // set each other off): it is logged and ended, its remaining entries dropped, so a battle
    // always gets its turn back. Far above any chain the shipped cards make.
    static constexpr int chain_step_limit = 2000;

    // ---- coverage (Ability.cpp) -----------------------------------------------------------------
    // The ability numbers a group's case has played (a real step or a static of the settle; not a
    // check, not a dry run) since the last reset, over every engine and thread of the process.
    // Numbers outside [played_min, played_max] are not recorded. Read by the coverage tests and
    // the developer tool; nothing is printed in a battle.
    static constexpr int played_min = -16;
    static constexpr int played_max = 1007;
    static void reset_played();
    static std::vector<int> played();  // ascending

    // ---- card flow (Ability_draw.cpp and the other card-flow files) ----------------------------
    // The continuing operations the engine steps call (each ends in one continuation).
    void damage();
    void draw_card(int P, int n = 1);
    void summon_monster();
    void move(int side, int from, int to);
    void attack_1(int side, int attacker, int defender);
    void attack_2(int side, int attacker, int defender);
    void death();
    void play_card_from_hand(int P, const Value& A);
    void discard(int P, int card_id);
    void deck_p_break(int P, int n);
    void cards_from_deck(int P, int n, bool opening = false, bool next = false);

    // Skill timing (skill row column 2) and ability number (column 1) of a skill id; 0 / -1 for
    // an id the table does not hold.
    static int skill_timing(int skill_id);
    static int skill_ability(int skill_id);

    // ---- card flow, second group (Ability_draw/discard/move/play/attack/damage/death.cpp) -------
    // Card-flow operations beyond the engine steps above, and the helpers they share.
    void add_card();
    void deck_sort(int P);
    void make_hand(int P = 0);
    void gem_use();
    // The loss of side P when it must draw from an empty deck with an empty hand (a replay ends as
    // its log records).
    void deck_out_loss(int P);
    // Hands the chain on after `seconds` (at once for 0).
    void next_play_after(double seconds);

    // Deck reveals (Ability_reveal.cpp).
    void open_top(int P, int n);
    void open_top_mine(int P);
    void open_top_enemy(int c, int P);
    void open_top_arakune(int c, int P);
    // Card choice (Ability_choice.cpp).
    void card_choice();
    void card_choice_2();
    void card_choice_3(int card_number);
    void card_choice_4();
    // Summons out of a hand or a deck (Ability_hand_summon.cpp).
    void monster_from_hand();
    void monster_from_deck();
    void use_card(std::shared_ptr<Card> card);
    void use_card_open(std::shared_ptr<Card> card);
    // Searches, shows, bounces, deck returns and deals (Ability_search.cpp).
    void search_card(int P, int type, int num = 0, double delay = 0);
    void just_open(int card_id);
    void open_and_to_deck(int card_id);
    void deck_bounce();
    void bounce();
    void enemy_bounce();
    // Both bounces: the units of bounce_array become hand cards of their owners (enemy: of the
    // other side).
    void bounce_units(bool enemy);
    void all_deck_back_from_hand();
    // Cards on their way back into a deck (open_and_to_deck), and a search whose card has joined
    // the hand while one was: the chain waits for that deck's shuffle.
    int returning_cards = 0;
    bool search_waiting = false;

private:
    // Schedules the step of a checked entry; its argument list is moved out.
    void run_entry(Value& e);
    bool validate(Value& e) const;
    void trace(Stack_event::Kind kind, const Value& e, int bound = 0, int result = 0) const;
    void end_by_dead_avatar(bool dead0, bool dead1);
    void run_static(int ability, int side, int cell);

    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool finished_ = false;
    std::set<int> reported_;  // numbers already logged as having no case: once per battle
    // Check-mode calls in progress: a check only answers, so while one runs no chain goes on (a
    // check of a static would otherwise run the next step and, through the legality checks, itself).
    int checking_ = 0;
    // Steps the current chain has run; a chain that passes the limit is ended (see next_play).
    int chain_steps_ = 0;
    bool check_continue_reported_ = false;
    int loser_ = -1;
    bool surrendering_ = false;
    // The hand-cost facts of each side, refilled by every settle (kept for their storage).
    std::array<card_rules::HandContext, 2> hand_facts_{};
    // What the settle's last redraw of each hand slot left, by side and slot (Hand_facts.h).
    std::array<std::vector<Hand_redraw>, 2> hand_redraws_{};
};

}  // namespace kolvex
