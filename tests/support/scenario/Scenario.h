#pragma once
// The scenario harness of the rules tests: a board built from a compact description, a seeded
// battle generator, the rules engine wired to recording battle-screen hooks, and a stepped clock
// that runs the chain to quiescence under a frame limit. It records a trace of stack pushes, runs,
// drops, settles and generator draws, and gives a digest of the state.
//
// Description (JSON; every member optional):
//   {"turn": 0, "player": 0, "seed": 1, "no_draw": false, "ai": true, "replay": false,
//    "tables": "shipped" (the embedded tables instead of the harness's small ones),
//    "cards":  {"7": ["name", "monster", cost, [skills], attack, health, doll, rarity]},
//    "skills": {"30": [ability, timing]},
//    "sides": [{"life": 25, "damage": 0, "mana": 3, "mana_max": 3, "static": 0, "soul": 1,
//               "gem": 2, "gem_level": 0, "gem_used": 0, "skills": [avatar default skills],
//               "deck": [card numbers, top first], "hand": [card numbers] or [[card, id], ...],
//               "cells": [null, {"card": 0, "skills": [..], "attack": a, "health": h,
//                                "damage": d, "dead": false, "doll": false, "turn": 1,
//                                "status": [[da, dh, turns]], "granted": [[skill, turns]]}, null],
//               "poison": [cells]}, {...}]}
// Unit ids are given in board order from 1 (side 0 cells 0-2, then side 1) unless a cell names
// "id"; hand card ids continue after the highest unit id unless given.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/Ability.h"
#include "platform/value.h"

namespace kolvex::platform {
class Juggler;
class AssetStore;
}  // namespace kolvex::platform

namespace kolvex::test {

class Scenario {
public:
    explicit Scenario(const std::string& description);
    ~Scenario();
    Scenario(const Scenario&) = delete;
    Scenario& operator=(const Scenario&) = delete;

    Ability& ability() { return *ability_; }

    // Stands in for ability `num` (skill abilities are written elsewhere): fn runs its steps and
    // returns false for a step it does not define. Every real step must continue the chain.
    void stand_in(int num, std::function<bool(Ability&, Ability_step&)> fn);

    // Runs `start` (an engine call) and then frames until the chain hands back to the battle
    // screen, pauses for a choice (a hook was asked, or the device waits for the opponent), or
    // the battle ends. Fails the test, showing the stack and the tail of the trace, when that
    // takes more than `frame_limit` frames or the chain stalls with nothing pending.
    bool run(const std::function<void()>& start, int frame_limit = 3000);
    // Puts the entries at the front of the stack (first runs first) and runs the chain.
    bool run_entries(const Value& entries, int frame_limit = 3000);
    // Frames without starting anything (a pause in progress, a resumed choice).
    bool settle_down(int frame_limit = 3000);
    void frames(int n);
    long long frame() const;

    // The trace: "push [..]", "append [..]", "run [..]", "drop [..]", "settle end=.. none=..",
    // "draw n=.. -> r".
    const std::vector<std::string>& trace() const { return trace_; }
    // Only the lines starting with `kind` ("run", "draw"...), without the kind.
    std::vector<std::string> trace_of(const std::string& kind) const;
    void clear_trace() { trace_.clear(); }

    // A compact text of what the rules decide: per side life, mana, soul, Jewel state, hand
    // (id:card:cost), deck; per cell card, attack, health, damage, skills; the stack.
    static std::string digest();

    // What the battle-screen hooks saw.
    int handed_back = 0;                 // after_use_ability calls
    std::vector<int> game_ends;          // game_end losers
    int next_replays = 0;
    int executes = 0;
    int ai_selects = 0;
    std::vector<int> card_selects;       // sides asked for a hand card
    std::vector<Value> effect_selects;   // [mode, mask, A]
    std::vector<int> histories;          // cards put on the used-card pile
    std::vector<std::string> log;        // log lines while the scenario lives

private:
    void build(const Value& d);

    std::unique_ptr<platform::Juggler> clock_;
    std::shared_ptr<platform::AssetStore> cards_;
    std::shared_ptr<platform::AssetStore> effects_;
    std::shared_ptr<Effect> effect_;
    std::unique_ptr<Ability> ability_;
    std::vector<std::string> trace_;
    int choices_asked_ = 0;
};

// The frame counts of the clips the harness provides (the carrier's length paces the chain).
inline constexpr int harness_clip_frames = 10;

}  // namespace kolvex::test
