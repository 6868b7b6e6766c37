#pragma once
// The three request kinds the worker receives on "toChild", parsed into typed records.
//
//   kind 0 [0, CPU side, CPU Jewel kind, skill table, card table]            set-up, no answer
//   kind 1 [1, field snapshot, side-state record, awakening allowed,
//           Jewel targets, playable hand list, both hands, monster costs]     plan, one answer
//   kind 2 kind 1's items + [ability number, source cell]                     effect target
//
// The parsers check shape and ranges against the tables of the last set-up: a record that fails
// is reported through *why and not used. Numbers are cut toward zero into 32 bits on the way in.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/value.h"
#include "worker/Board.h"
#include "worker/Tables.h"

namespace kolvex::worker {

using Pair = std::array<std::int32_t, kSides>;

// A [side, place] target.
struct Target {
    std::int32_t side = 0;
    std::int32_t place = 0;
    bool operator==(const Target&) const = default;
};

struct SetUpRecord {
    std::int32_t side = 0;
    std::int32_t gem = 0;  // 0 topaz, 1 sapphire, 2 ruby, 3 emerald, 4 amethyst
    Tables tables;
};

// One entry of the playable hand list.
struct HandEntry {
    std::int32_t instance_id = 0;
    CardKind kind = CardKind::monster;
    std::int32_t cost = 0;
    std::int32_t card_number = 0;
    bool needs_target = false;    // a spell whose fifth item is a list
    std::vector<Target> targets;  // that list (may be empty: no target allowed)
};

struct MonsterCost {
    std::int32_t card_number = 0;
    std::int32_t cost = 0;
    std::int32_t soul = 0;
};

struct PlanRecord {
    Board field;
    Pair mana{};            // usable mana: mana now plus static mana
    Pair soul{};
    Pair gem_level{};
    Pair deck_length{};
    Pair gem_cost{};
    std::int32_t now_turn = 0;
    Pair sapphire_monster{};
    std::array<bool, kSides> gem_available{};
    Pair static_mana{};
    bool awake_enable = false;
    std::vector<Target> gem_enable;
    std::vector<HandEntry> hand_enable;
    std::array<std::vector<std::int32_t>, kSides> hand;
    std::vector<MonsterCost> monster_cost;
};

struct EffectRecord {
    std::int32_t ability = 0;
    std::int32_t source_cell = 0;
};

namespace requests {

// Item 0 of a message, or nothing when the message has no integer kind.
std::optional<std::int64_t> kind_of(const Value& message);

bool parse_set_up(const Value& message, SetUpRecord* out, std::string* why);
// Kinds 1 and 2 share items 1 to 7.
bool parse_plan(const Value& message, const Tables& tables, PlanRecord* out, std::string* why);
bool parse_effect(const Value& message, EffectRecord* out, std::string* why);

// One received cell record (16 positions) into the model's form.
bool parse_cell(const Value& record, bool avatar, const Tables& tables, Cell* out, std::string* why);
bool parse_field(const Value& snapshot, const Tables& tables, Board* out, std::string* why);

}  // namespace requests

}  // namespace kolvex::worker
