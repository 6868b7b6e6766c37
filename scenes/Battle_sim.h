#pragma once
// Battle_sim: one headless battle against the CPU from a seed, both sides driven by a seeded
// legal-random policy, or re-executed from a written log. The developer CLI, the smoke test and
// the benchmark use it; it owns the animation clock of the battle and steps it frame by frame.
//
// The written log is {"seed", "cpu", "level", "decks": [[counts], [counts]], "phase": [...]}: the
// set-up and the action log. A replay answers every request of the battle with the next entry of
// the log that the same writer made, so a faithful log reproduces the battle entry for entry.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/value.h"

namespace kolvex::platform {
class Juggler;
}

namespace kolvex {

class Battle;

struct Sim_result {
    int loser = -2;          // 0 or 1, -1 a draw, -2 no end within the limits
    int turns = 0;
    std::string digest;
    Value log;               // the written log (taken from the battle state: B_d::phase() is empty after a run)
    bool stalled = false;    // nothing could move the battle on
    long long frames = 0;
    std::vector<std::string> refused;  // a replay that ran past its log
    int refused_entries = 0;           // entries or answers the battle's check refused
    int planner_refused = 0;           // planner answers the rules refused (each ran as its default)
    std::vector<std::string> planner_refusals;  // each refused answer with its request and reason
    int planner_requests = 0;          // requests put to a planner
    int repeated_answers = 0;          // (request, answer) pairs met twice within one turn
    std::string error;                 // a log refused before it ran: why (nothing was played)

    // "winner=W turns=T digest=D" (W: 0, 1, draw or none).
    std::string last_line() const;

    // Runs of battles drop a result (and its written log of a few hundred small entries) per
    // battle: the log is emptied in place, without the value type's allocating teardown.
    Sim_result() = default;
    Sim_result(const Sim_result&) = default;
    Sim_result(Sim_result&&) noexcept = default;
    Sim_result& operator=(const Sim_result&) = default;
    Sim_result& operator=(Sim_result&&) noexcept = default;
    ~Sim_result() { release(log); }
};

// Answers one planner request (kind 1 or 2) with one action-log entry; told kind 0 first.
using Sim_planner = std::function<Value(const Value& request)>;

// A battle of the simulator. Side 1 is CPU row `cpu` at `level` (deck, Jewel, bonuses); side 0 has
// `deck0`, or when empty the deck and Jewel of CPU row `cpu0` at `level0` (cpu0 >= 0), or the
// starter deck. A side with a planner is played by it, the other by the seeded random policy.
struct Sim_setup {
    int seed = 1;
    int cpu = 0;
    int level = 1;
    int cpu0 = -1;
    int level0 = 1;
    std::vector<int> deck0;
    int turn_limit = 120;
    bool build_board = false;
    std::array<Sim_planner, 2> planner;
    // Sees every planner request with its side and the answer it got.
    std::function<void(int side, const Value& request, const Value& answer)> on_request;
};

class Battle_sim {
public:
    static Sim_result play(const Sim_setup& setup);
    // A CPU battle: side 0 the local player with `deck` (counts per card number; empty for the
    // starter deck), side 1 CPU row `cpu` at `level` with its table deck.
    static Sim_result play(int seed, int cpu, int level, const std::vector<int>& deck = {}, int turn_limit = 120,
                           bool build_board = false);
    // The same with side 1's deck given as well (its Jewel still that of CPU row `cpu`).
    static Sim_result play_decks(int seed, int cpu, int level, const std::vector<int>& deck0,
                                 const std::vector<int>& deck1, int turn_limit = 120);
    // Re-executes a written log. A log is outside input: its set-up is checked first (seed, CPU
    // row and level in range, two decks of the deck rules' size and copy limit naming real cards,
    // an action log of bounded length), and a log that fails is refused with the reason in
    // `error` and nothing played. Entries that cannot be read run as their safe default.
    static Sim_result replay(const Value& log, int turn_limit = 120, bool build_board = false);

    // The checked set-up of a written log; nothing, with the reason in `why`, when it is refused.
    struct Log_setup {
        int seed = 0, cpu = 0, level = 1;
        int cpu0 = -1;  // side 0 took the Jewel of this CPU row (a planner battle)
        std::vector<int> deck0, deck1;
        Value phase;
    };
    static std::optional<Log_setup> read_log(const Value& log, std::string* why);
    // The deck checks of a log's deck (copies per card number); empty when it passes.
    static std::string deck_fault(const std::vector<int>& counts);
    static constexpr int deck_size = 25;
    static constexpr int copy_limit = 2;
    static constexpr std::size_t max_log_entries = 100000;

    // The CPU table deck of a row and level, and the starter deck, as counts per card number.
    static std::vector<int> cpu_deck(int cpu, int level);
    static std::vector<int> starter_deck();
    // The CPU side (1 - B_d::player) of a CPU battle from CPU row `cpu` at `level`: its Jewel,
    // face and name, and the level's bonus codes (bonus avatar skills in add_skill, a raised mana
    // capacity). Call after battle_reset and before the battle is built; the deck is the caller's.
    static void set_up_cpu_side(int cpu, int level);
    // The fresh state a CPU battle starts from: no replay, tutorial or puzzle, with a mulligan, side
    // 0 the local player, `seed` the battle's seed. The caller sets the decks and the CPU side.
    static void reset_state(int seed);
    // The seeded legal-random policy of side `side` of `battle` (the one both sides play here), for
    // a battle driven elsewhere (the online duel).
    static std::function<Value(int kind)> random_policy(Battle& battle, int side, std::uint32_t seed);
    // Loads the embedded tables once for this thread.
    static void ensure_tables();
};

}  // namespace kolvex
