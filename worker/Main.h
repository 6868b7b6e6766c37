#pragma once
// The CPU opponent's planner: one long-lived object on the worker thread that holds every piece of
// working storage the planner uses, under the names the rest of the planner knows them by.
//
// Contract: requests are handled one at a time and synchronously; no operation is re-entrant, and
// an answer depends only on the last set-up (kind 0) and the current request (see Requests.h). The
// planner draws no random number and reads no clock. Every kind 1 or kind 2 request gets exactly
// one answer on "toMain", also when it is malformed (the safe default: a turn end for kind 1, "no
// choice" for kind 2); kind 0 and unknown kinds get none.
//
// Arithmetic: every stored value is a 32-bit integer cut toward zero; the only floating point is
// in the evaluation, in the written order (the worker library builds with -ffp-contract=off).
//
// The routine groups live in their own files: Main.cpp (messages), Board_model.cpp (copy, auras,
// moves), Damage.cpp, Deaths.cpp, Turn_end.cpp, Legality.cpp, Evaluation.cpp.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/value.h"
#include "platform/worker/MessageChannel.h"
#include "worker/Board.h"
#include "worker/Requests.h"
#include "worker/Tables.h"

namespace kolvex::worker {

// An action-log entry [code, side, a, b, c].
using PhaseEntry = std::array<std::int32_t, 5>;

// One action of a plan: [acting place, target code]. Target codes: 0..2 an opponent cell, 3 the
// opponent's avatar (4 while it has attack above 0), 5..7 a move to own cell 0..2.
using ActionPair = std::array<std::int32_t, 2>;

// The moves of one cell: at most two (the centre cell into either side cell).
struct MoveList {
    std::array<ActionPair, 2> item{};
    int size = 0;
    void push(ActionPair a) { item[static_cast<std::size_t>(size++)] = a; }
    const ActionPair* begin() const { return item.data(); }
    const ActionPair* end() const { return item.data() + size; }
};

// Attack flags: index 0..2 the opponent's cells, 3 its avatar.
using AttackFlags = std::array<bool, 4>;

class Main {
public:
    // Without channels (tests, benchmarks): answers are only returned by handle().
    Main() = default;
    Main(std::shared_ptr<platform::MessageChannel> to_child, std::shared_ptr<platform::MessageChannel> to_main);

    // ---- messages ------------------------------------------------------------------------------
    // One message event: takes the oldest waiting message on "toChild", if any, and handles it.
    void toChild_channelMessageHandler();
    // Handles one message; the answer sent (also on "toMain" when there is one), if any.
    std::optional<Value> handle(const Value& message);
    // Sends `stock` on "toMain".
    void change_data();
    static Value to_value(const PhaseEntry& entry);

    // The turn planner and the effect-target choice: each leaves its answer in `stock`.
    void execute();
    void effect_execute();

    // ---- board model ---------------------------------------------------------------------------
    // A copy that carries only attack, health, damage and skills of each avatar.
    Board copy_field(const Board& _array) const;
    // Recomputes attack and health of the six cells in place; `_end` leaves timed buffs out.
    Board& buff_update(Board& _array, bool _end = false) const;
    // [side, cell] of the first record of `now_field` with this unit id (removed ones too).
    std::optional<std::array<int, 2>> detect_monster_position(int _num) const;
    // One hit (`_damage` > 0) or heal (< 0) on `now_field`; `_number` is the striking unit's id.
    void damage(int _damage, int _player1, int _place, int _type, int _number = -1);
    // Moves a record onto an empty cell of `now_field` and plays the move rules.
    void move_field(int p1, int num1, int p2, int num2, bool _yakudo = false);
    // Hands a record to another cell without any rule.
    void control_change(int p1, int num1, int p2, int num2);

    // ---- deaths and end of turn ----------------------------------------------------------------
    void death_check();
    void turn_end_effect();

    // ---- legality (the CPU side only) ----------------------------------------------------------
    AttackFlags attack_selectable(int _num) const;
    bool attack_enable(int _num) const;
    bool move_enable(int _num) const;
    MoveList move_selectable(int _num) const;

    // ---- evaluation ----------------------------------------------------------------------------
    int field_value(const Board& board);
    int monster_value(int side, int cell) const;
    static int base_worth(const Cell& cell);
    // 100 / (cards in the CPU's hand + 4), cut toward zero.
    int draw_weight() const;

    // ---- summon and on-play choices (Choices.cpp) -----------------------------------------------
    // [card instance id, cell], [-2, cell] for the sapphire doll, or [-1, 0]; posi indexes
    // hand_enable, -1 lets the routine choose the card.
    std::array<int, 2> summon(int posi = -1) const;
    bool check_monster_playable(int _cost, int _soul) const;
    int sakebi(int _card_number) const;
    Cell make_monster(int _card_number) const;
    std::vector<Target> make_effect_choice_A(int _ability, int _cell) const;

    // ---- rules of played cards on now_field (On_play.cpp, Spells.cpp) ---------------------------
    void use_effect_card(int _num, int _posi, const std::optional<Target>& _target);
    void use_spell_card(int _num, const std::optional<Target>& _target);

    // ---- attack and move search (Search.cpp) -----------------------------------------------------
    // Leaves the best value in max_value and its plan in max_value_A. `_moto` null: default_field.
    void simulation(const Board* _moto = nullptr, std::string_view _type = "", int _first_card = -1, int _end_card = -1,
                    const std::optional<Target>& _target = std::nullopt, int _sapphire_worth = 0,
                    bool _monster_available = false);
    void move_phase(int _from, int _to);
    void attack_phase(int _actor, int _code);
    static std::vector<ActionPair> to_player_attack_sort(const std::vector<ActionPair>& _plan);
    struct Search_state;
    void score_plan(Search_state& st, int depth, const Board& parent, ActionPair pair);

    // ---- state, in the order the planner declares it ---------------------------------------------
    std::shared_ptr<platform::MessageChannel> toChild;
    std::shared_ptr<platform::MessageChannel> toMain;
    int _player = 0;
    int _enemy = 0;
    int _gem = 0;
    static constexpr int value_default = -10000;
    bool awake_enable = false;
    int now_turn = 0;
    int max_value = 0;
    int ai_count = 0;
    int sapphire_worth = 0;
    bool monster_available = false;
    Board now_field;
    Board default_field;
    Pair mana{};
    Pair soul{};
    Pair gem_level{};
    Pair deck_length{};
    std::vector<Target> gem_enable;
    std::vector<HandEntry> hand_enable;
    Pair gem_cost{};
    std::array<std::vector<std::int32_t>, kSides> hand;
    Pair sapphire_monster{};
    std::array<bool, kSides> gem_available{};
    std::vector<MonsterCost> monster_cost;
    EffectRecord now_effect;
    Pair static_mana{};
    std::vector<ActionPair> max_value_A;
    Tables tables;  // skill_data and card_data of the last set-up
    PhaseEntry stock{};
    std::vector<std::int32_t> move_sklll_array_1;
    std::vector<std::int32_t> move_sklll_array_2;
    std::vector<std::int32_t> move_sklll_array_3;
    // The cells skill 320 hits around a dying record, by side and cell, coded side * 4 + cell.
    static constexpr std::array<std::array<std::array<int, 5>, kCells>, kSides> area_A_codes = {{
        {{{1, 5, 6, -1, -1}, {0, 2, 4, 5, 6}, {1, 4, 5, -1, -1}}},
        {{{1, 2, 5, -1, -1}, {0, 1, 2, 4, 6}, {0, 1, 5, -1, -1}}},
    }};
    std::vector<Target> effect_choice_A;

    bool ready() const { return ready_; }
    const SkillRow& skill_row(int id) const { return tables.skill(id); }

private:
    void set_up(SetUpRecord&& record);
    void take_plan(PlanRecord&& record);

    bool ready_ = false;  // a kind 0 has been accepted
};

}  // namespace kolvex::worker
