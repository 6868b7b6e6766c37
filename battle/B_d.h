#pragma once
// B_d: the state of the one battle that is running on this device (this thread): sides, life, mana,
// soul and Jewels, decks, hands and the board, the action log and the effect stack, timers,
// selection, stamps, network and replay flags, the board geometry and the handles of the board
// display. Static members only, never instantiated; the storage is thread_local so that one thread
// is one device (two devices can play each other in one process).
//
// Private fields are reached through a getter and a setter of the same name: the getter returns a
// reference, so callers change single elements in place (`B_d::mana_now()[side] -= 2`) as well as
// assigning whole values (`B_d::mana_now({0, 0})`). No accessor checks or converts a value.
//
// Writers: the rules engine, the battle screen, the home hub (battle_reset, mode set-ups) and the
// online matcher; the routines of this class draw the board (B_d_board.cpp, B_d_mana.cpp,
// B_d_prompt.cpp, B_d_routines.cpp).
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/Place.h"
#include "platform/value.h"

namespace kolvex {

class New_Sprite;
class Card;
class Field_sprite;
class Monster_sprite;
class Player_sprite;
class Gem_sprite;
class Emotion;
class Emotion_button;

namespace platform {
class DisplayObject;
class MeshBatch;
}  // namespace platform

// One entry of destroyed_monster: a monster that died, in order of death. Age is 0 when the entry
// is added and goes down by 1 at every turn start (0 means it died this turn).
struct Destroyed_entry {
    int card_number = 0;
    int age = 0;
    int side = 0;
    bool doll = false;
    bool operator==(const Destroyed_entry&) const = default;
};

// [a, b, c] integer triples of the effect queues: deck_bounce_A [side, cell, deck side],
// monster_from_hand [card instance id, side, cell], monster_from_deck [card number, side, cell].
using Triple = std::array<int, 3>;

#define KOLVEX_BD_FIELD(type, name, ...)                                     \
public:                                                                      \
    static type& name() { return _##name; }                                  \
    static void name(type value) { _##name = std::move(value); }             \
                                                                             \
private:                                                                     \
    inline static thread_local type _##name{__VA_ARGS__};

#define KOLVEX_BD_CONSTANT(type, name, value)  \
public:                                        \
    static constexpr type name() { return value; }

class B_d {
public:
    using Sides = std::array<int, 2>;
    using Flags = std::array<bool, 2>;
    using Texts = std::array<std::string, 2>;
    using Lists = std::array<std::vector<int>, 2>;
    using Cells = std::array<std::array<int, 3>, 2>;
    using Continuation = std::function<void()>;
    using Value_pair = std::array<Value, 2>;

    B_d() = delete;

    // ---- participants and turn ----------------------------------------------------------------
    KOLVEX_BD_FIELD(int, player, 0)            // local side, drawn at the bottom
    KOLVEX_BD_FIELD(int, now_turn, 0)          // side to move = now_turn % 2
    KOLVEX_BD_FIELD(Sides, add_turn, 0, 0)     // extra turns owed
    KOLVEX_BD_FIELD(int, seed, 0)              // battle generator seed, below 10000
    KOLVEX_BD_FIELD(int, now_cpu, 0)           // CPU table row
    KOLVEX_BD_FIELD(int, now_lv, 0)            // CPU level 1-5
    KOLVEX_BD_FIELD(std::vector<int>, add_skill)  // CPU avatar bonus skills
    KOLVEX_BD_FIELD(Texts, name, "player", "opponent")
    KOLVEX_BD_FIELD(Sides, character, 0, 1)    // avatar faces
    KOLVEX_BD_FIELD(Sides, rate, 870, 1391)
    KOLVEX_BD_FIELD(Texts, player_id)
    KOLVEX_BD_FIELD(Texts, device, "android", "gc2")
    KOLVEX_BD_FIELD(Lists, moto_deck)          // copy counts by card number
    KOLVEX_BD_FIELD(Sides, moto_gem, 0, 0)     // Jewel chosen for an online battle
    KOLVEX_BD_FIELD(Sides, gem, 2, 2)          // Jewel type 0-4
    KOLVEX_BD_FIELD(int, replay_win, 0)        // replay result: winning side, 2 a draw

    // ---- life, mana, soul and Jewel -----------------------------------------------------------
    KOLVEX_BD_FIELD(Sides, player_life, 25, 25)
    KOLVEX_BD_CONSTANT(int, base_life, 30)
    KOLVEX_BD_FIELD(Sides, mana_now, 0, 0)
    KOLVEX_BD_FIELD(Sides, mana_max, 0, 0)
    KOLVEX_BD_FIELD(Sides, extra_mana, 0, 0)
    KOLVEX_BD_FIELD(Sides, static_mana, 0, 0)
    KOLVEX_BD_FIELD(Sides, soul_now, 0, 1)
    KOLVEX_BD_FIELD(Sides, gem_cost, 2, 2)
    KOLVEX_BD_FIELD(Sides, gem_level, 0, 0)
    KOLVEX_BD_FIELD(Flags, gem_available, true, true)
    KOLVEX_BD_FIELD(Sides, gem_used_time, 0, 0)
    KOLVEX_BD_FIELD(Sides, gem_use_max, 1, 1)
    KOLVEX_BD_FIELD(Sides, spell_power, 0, 0)
    KOLVEX_BD_FIELD(Flags, player_lose, false, false)

    // ---- cards, hands and board ---------------------------------------------------------------
    KOLVEX_BD_FIELD(Lists, deck)               // draw piles, index 0 drawn next
    KOLVEX_BD_FIELD(Sides, hand_limit, 8, 8)
    KOLVEX_BD_CONSTANT(int, hand_limit_default, 8)
    KOLVEX_BD_FIELD(Sides, first_hand, 4, 4)
    KOLVEX_BD_FIELD(Sides, marigan_enable, 3, 3)
    KOLVEX_BD_FIELD(int, marigan_rest, 0)
    KOLVEX_BD_FIELD(std::vector<int>, marigan_cards)
    KOLVEX_BD_FIELD(bool, no_draw, true)
    KOLVEX_BD_FIELD(Cells, field_type)         // 0 normal, 1 lava, 2 poison
    KOLVEX_BD_FIELD(int, total_card_number, 1)  // next card instance id
    KOLVEX_BD_FIELD(int, total_field_number, 1)  // next unit id

    // ---- battle lists -------------------------------------------------------------------------
    KOLVEX_BD_FIELD(std::vector<Destroyed_entry>, destroyed_monster)
    KOLVEX_BD_FIELD(std::vector<int>, used_card)
    KOLVEX_BD_FIELD(std::vector<int>, used_card_this_turn)
    // Per side, cards effects will put into that hand: [card number] or [card number, [codes]].
    KOLVEX_BD_FIELD(Value_pair, add_card_A, Value::array(), Value::array())
    KOLVEX_BD_FIELD(std::vector<Triple>, deck_bounce_A)
    KOLVEX_BD_FIELD(std::vector<Triple>, monster_from_hand)
    KOLVEX_BD_FIELD(std::vector<Triple>, monster_from_deck)
    KOLVEX_BD_FIELD(std::vector<int>, choice_A)
    KOLVEX_BD_FIELD(std::vector<std::shared_ptr<Card>>, choice_card_A)
    KOLVEX_BD_FIELD(std::vector<int>, now_destroying)
    KOLVEX_BD_FIELD(int, set_destroying, -1)
    KOLVEX_BD_FIELD(int, now_targeting, -1)
    KOLVEX_BD_FIELD(int, now_discarding, -1)
    KOLVEX_BD_FIELD(int, now_card_cost, 0)

    // ---- effect stack and action log ----------------------------------------------------------
    KOLVEX_BD_FIELD(Value, stock, Value::array())  // list of Stock_entry, index 0 runs next
    KOLVEX_BD_FIELD(Value, phase, Value::array())  // the action log
    KOLVEX_BD_FIELD(int, now_phase, 0)
    KOLVEX_BD_FIELD(Continuation, next_function)
    KOLVEX_BD_FIELD(Continuation, next_function_2)
    KOLVEX_BD_FIELD(bool, same_time_effect, false)
    KOLVEX_BD_FIELD(bool, damage_quick, false)
    KOLVEX_BD_FIELD(bool, buff_quick, false)
    KOLVEX_BD_FIELD(bool, wait_check, false)
    KOLVEX_BD_FIELD(bool, need_wait, false)
    KOLVEX_BD_FIELD(int, damage_time, 0)
    KOLVEX_BD_FIELD(bool, discard_extend, false)
    KOLVEX_BD_FIELD(bool, soul_delay, false)
    KOLVEX_BD_FIELD(bool, blocker_power, false)
    KOLVEX_BD_FIELD(bool, turn_end_flag, false)

    // ---- timers and turn flow -----------------------------------------------------------------
    KOLVEX_BD_FIELD(int, rest_time, 2500)      // frames
    KOLVEX_BD_CONSTANT(int, rest_time_default, 2500)
    KOLVEX_BD_FIELD(bool, rest_time_change, false)
    KOLVEX_BD_FIELD(bool, time_up, false)
    KOLVEX_BD_FIELD(bool, already_turn_end, false)
    KOLVEX_BD_FIELD(bool, turn_start_wait, false)
    KOLVEX_BD_FIELD(int, end_button_type, 0)
    KOLVEX_BD_FIELD(bool, turn_end_discard_board, false)
    KOLVEX_BD_FIELD(bool, taiki, false)
    KOLVEX_BD_FIELD(bool, end, false)
    KOLVEX_BD_FIELD(std::string, finish_type)  // "" until the reset writes "normal"
    KOLVEX_BD_FIELD(bool, draw_wait, false)
    KOLVEX_BD_FIELD(bool, other_wait, false)

    // ---- selection and input ------------------------------------------------------------------
    KOLVEX_BD_FIELD(int, pick, 0)
    KOLVEX_BD_FIELD(int, pick_player, -1)
    KOLVEX_BD_FIELD(bool, action_flag, false)
    KOLVEX_BD_FIELD(bool, selecting, false)
    KOLVEX_BD_FIELD(bool, selecting_exe, false)
    KOLVEX_BD_FIELD(int, selecting_type, 0)
    KOLVEX_BD_FIELD(bool, effect_exe, false)
    KOLVEX_BD_FIELD(int, enemy_pick, -1)
    KOLVEX_BD_FIELD(int, enemy_pick_count, -1)
    KOLVEX_BD_FIELD(bool, enemy_pick_reset, false)

    // ---- network and replay -------------------------------------------------------------------
    KOLVEX_BD_FIELD(bool, active, true)
    KOLVEX_BD_FIELD(bool, net_disconnect, false)
    KOLVEX_BD_FIELD(bool, net_disconnect_enemy, false)
    KOLVEX_BD_FIELD(int, net_disconnect_count, 0)
    KOLVEX_BD_FIELD(bool, wait_reconnect, false)
    KOLVEX_BD_FIELD(bool, wait_marigan_ok, false)
    KOLVEX_BD_FIELD(Flags, surrender, false, false)
    KOLVEX_BD_FIELD(bool, surrender_enable, false)
    KOLVEX_BD_FIELD(Sides, time_use, 0, 0)
    KOLVEX_BD_FIELD(Value, network_catch, Value::array())
    KOLVEX_BD_FIELD(bool, replay_auto, false)
    KOLVEX_BD_FIELD(int, replay_marigan, 0)
    KOLVEX_BD_FIELD(bool, replay_end, false)

    // ---- stamps and sound cues ----------------------------------------------------------------
    KOLVEX_BD_FIELD(bool, emotion, true)
    KOLVEX_BD_FIELD(int, emotion_time, 0)
    KOLVEX_BD_FIELD(bool, doll_bakuha, false)
    KOLVEX_BD_FIELD(bool, kyomei, false)
    KOLVEX_BD_FIELD(bool, awake, false)
    KOLVEX_BD_FIELD(bool, yakudo, false)

    // ---- board display handles (made by init; owned by the display tree) -----------------------
    KOLVEX_BD_FIELD(std::shared_ptr<platform::MeshBatch>, ground_batch)

public:
    // Units on the board: places 0-2 the Monster_sprite on that cell or null, place 3 the avatar.
    inline static thread_local std::array<std::array<std::shared_ptr<Field_sprite>, 4>, 2> field_A{};
    // The hand cards in display order (the opponent's face down).
    inline static thread_local std::array<std::vector<std::shared_ptr<Card>>, 2> hand_A{};
    inline static thread_local std::array<std::shared_ptr<Gem_sprite>, 2> gem_A{};
    // The used-card pile, newest last.
    inline static thread_local std::vector<std::shared_ptr<Card>> used_A{};
    // Root of the board display and its 18 layers; null when no board is up.
    inline static thread_local std::shared_ptr<New_Sprite> _total_sprite{};
    inline static thread_local int now_message = 0;
    inline static thread_local int marigan_number = -1;
    // What the mana and soul slots show now, so a redraw animates only the difference.
    inline static thread_local Sides mana_max_before{};
    inline static thread_local Sides mana_now_before{};
    inline static thread_local Sides mana_static_before_1{};
    inline static thread_local Sides mana_static_before_2{};
    inline static thread_local Sides soul_before{};
    inline static thread_local std::vector<std::shared_ptr<Emotion>> emotion_A{};
    inline static thread_local std::vector<std::shared_ptr<Emotion_button>> emotion_button_A{};
    inline static thread_local std::shared_ptr<platform::DisplayObject> for_tween{};

    // Geometry for the local side at the bottom, indexed by side (made by init / make_places).
    inline static thread_local std::array<std::array<Place, 5>, 2> field_card_place_A{};
    inline static thread_local std::array<std::array<double, 2>, 2> hand_place_A{};
    inline static thread_local std::array<std::array<double, 2>, 2> deck_place_A{};
    inline static thread_local std::array<std::array<double, 2>, 2> gem_place_A{};
    inline static thread_local std::array<std::array<std::array<int, 4>, 5>, 2> area_place_A{};
    inline static thread_local std::array<std::array<int, 4>, 3> line_place_A{};
    inline static thread_local std::array<double, 2> turn_end_place_A{};
    // radian_A[s1][p1][s2][p2] = [angle clockwise from up, truncated distance], places 0-3.
    using Radian = std::array<double, 2>;
    inline static thread_local std::array<std::array<std::array<std::array<Radian, 4>, 2>, 4>, 2>
        radian_A{};

    using Hands = std::array<std::vector<std::shared_ptr<Card>>, 2>;
    static const std::shared_ptr<New_Sprite>& total_sprite() { return _total_sprite; }
    static void total_sprite(std::shared_ptr<New_Sprite> root) { _total_sprite = std::move(root); }
    static Hands& hand() { return hand_A; }
    static void hand(Hands hands) { hand_A = std::move(hands); }

    // The monster on a cell (null when empty or out of range) and a side's avatar.
    static Monster_sprite* monster(int side, int cell);
    static Player_sprite* avatar(int side);

    // ---- state rules (B_d.cpp) ------------------------------------------------------------------

    // The battle-start values, assigned before every battle by the home hub's battle_reset and the
    // online connection: exactly the fields listed there, nothing else.
    static void battle_reset();

    // Side to move.
    static int mover() { return now_turn() % 2; }

    // The place tables and radian_A for the current `player` (part of init; no display needed).
    static void make_places();

    // The local user may act for side P now: P is the local side and the side to move.
    static bool available(int P);

    // Mana side P can spend now: refilling plus static.
    static int check_mana(int P);
    // Pays n, refilling mana first and the rest from static mana; the caller made sure
    // n <= check_mana(P).
    static void use_mana(int P, int n);
    // Grows and refills P's mana at its turn start without redrawing; `no_growth` is true while
    // P's avatar holds skill 303. turn_start_mana_change adds the redraw.
    static void grow_mana(int P, bool no_growth);

    // The angle rule that makes a turn animation take the short way (see adjest_radian).
    // `rotation` is the object's rotation, changed in place as the rule describes.
    static double adjest_radian(double angle, double& rotation, double preset = 100);

    // Gives every opening hand card a new instance id when the mulligan ends: the counter restarts
    // at 1, side 0 first, within a side in ascending card number, copies in hand order.
    // `card_numbers` are the hands in hand order; the result holds the new ids in the same slots,
    // and total_card_number continues after the last one.
    static std::array<std::vector<int>, 2> renumber_opening_hands(
        const std::array<std::vector<int>, 2>& card_numbers);

    // ---- board set-up (B_d_board.cpp) ---------------------------------------------------------
    // Builds the board for a new battle: root and layers, lists, places, background, slots,
    // Jewel views, highlights, turn-end button, decks, arrow, timer, replay controls, stamps,
    // avatars, shout letters and the starting Jewel cost. Draws nothing from the battle generator.
    static void init();
    // (Re)draws the turn-end button's label: the mulligan form or the turn-end form.
    static void make_switch(bool marigan);
    // Marks a cell as lava / poison (the kind argument is not used).
    static void change_ground(int S, int C, int kind = 0);
    static void change_poison(int S, int C, int kind = 0);
    // Disposes the whole board display, every unit, hand card and stamp (the end of a battle).
    static void dispose_board();

    // ---- mana, soul, Jewel cost, decks (B_d_mana.cpp) ------------------------------------------
    static void turn_start_mana_change(int P);
    static void change_mana();
    static void change_soul();
    static void change_gem_cost(int P, int n);
    static void gem_to_dark(int P);
    static void gem_to_light(int P);
    static void deck_check(int P);
    static void deck_rest_change(int burst = -1);
    static void turn_end_switch();

    // ---- prompts, notices, highlights, timer (B_d_prompt.cpp) ----------------------------------
    static void message_change(int N, bool pop = false, int player = 0);
    static void marigan_message(int n);
    static void board_message(int kind, int P);
    static void using_voice(int P, int what, bool blessing = false);
    static void disconnect(bool enemy);
    static void reconnect(bool enemy);
    static void add_arrow(int S, int P);
    static void remove_arrow();
    static void field_selectable_start(int S, int P, int colour = 0x00FF00, double period = 0.5, int mode = 0);
    static void field_selectable_end();
    static void line_selectable_start(int C);
    static void line_selectable_end();
    static void hand_selectable_end();
    static void turn_selectable_start(bool replay = false);
    static void turn_selectable_end();
    static void turn_end_change(int kind);
    static void time_change();
    static void time_on();
    static void time_off();

    // ---- stamps and board routines (B_d_routines.cpp, B_d_hand.cpp) ---------------------------
    static void set_emotion();
    static void use_emotion(int n, bool enemy = false);
    static void erace_emotion(bool keep_opener = false);
    static void emotion_start();
    // The angle rule on a display object's rotation.
    static double adjest_radian(double angle, platform::DisplayObject& card, double preset = 100);
    static int detect_hand_card(int id, int P);
    static int detect_hand_card_from_card_number(int n, int P);
    static void change_chara_depth();
    static void enemy_hand_shuffle();
    static void enemy_hand_change(int slot, int id);
    static void samune_erace();

    // The same renumbering applied to the hand cards in hand_A (the battle screen calls it when the
    // mulligan ends).
    static void renumber_hand_cards();

    // Hands out the next unit id for a monster entering the field.
    static int next_unit_id() { return _total_field_number++; }
    // Hands out the next card instance id for a card entering a hand.
    static int next_card_id() { return _total_card_number++; }
};

#undef KOLVEX_BD_FIELD
#undef KOLVEX_BD_CONSTANT

}  // namespace kolvex
