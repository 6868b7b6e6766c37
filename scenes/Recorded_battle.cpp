/*
 * Plays both sides of an online battle in one headless world and turns the outcome into a record
 * row. play_online fills the shared state in B_d and S_d before it creates the Battle, then steps
 * the clock frame by frame. Side 0 answers through local_policy when the battle asks; side 1's
 * entries are pushed onto B_d::phase once everything has come to rest. The finished log, loser and
 * digest are copied out for record_of.
 */
#include "scenes/Recorded_battle.h"

#include <algorithm>
#include <memory>
#include <random>

#include "battle/B_d.h"
#include "core/S_d.h"
#include "scenes/Battle.h"
#include "scenes/Battle_sim.h"
#include "scenes/Headless_world.h"
#include "utls/Card.h"

namespace kolvex {

namespace {

// Draws from its own generator, so a side's choices depend on its seed and on the legal entries it
// is offered, not on the battle's random numbers.
class Random_side {
public:
    Random_side(Battle& b, int side, std::uint32_t seed) : b_(b), side_(side), rng_(seed) {}
    Value action() {
        const std::vector<Battle::Legal_entry> legal = b_.legal_entries(side_);
        const int n = static_cast<int>(legal.size());
        // The fixed entry is returned when nothing is legal, and otherwise with a chance of 1 in
        // max(4, n + 1): 1 in 4 for two legal entries, 1 in 10 for nine.
        if (n == 0 || pick(std::max(4, n + 1)) == 0) return Value::array({2, 0, 0, 0, 0});
        return Battle::entry_value(legal[static_cast<std::size_t>(pick(n))]);
    }
    int pick(int n) { return n <= 1 ? 0 : static_cast<int>(rng_() % static_cast<std::uint32_t>(n)); }

private:
    Battle& b_;
    int side_;
    std::mt19937 rng_;
};

}  // namespace

Online_game play_online(int seed, int turn_limit) {
    Battle_sim::ensure_tables();
    Online_game game;
    game.seed = seed;
    game.deck0 = Battle_sim::starter_deck();
    game.deck1 = Battle_sim::cpu_deck(0, 1);
    Headless_world world(seed);
    platform::Juggler& clock = world.clock;
    Battle_sim::reset_state(seed);
    S_d::ai(false);
    B_d::moto_deck({game.deck0, game.deck1});
    B_d::gem()[0] = 2;
    B_d::gem()[1] = 1;
    B_d::phase(Value::array());
    B_d::now_phase(0);
    {
        Battle battle(false);
        // Different factors give the two sides different sequences for one seed. The unsigned
        // arithmetic wraps, so large seeds are well defined.
        Random_side local(battle, 0, static_cast<std::uint32_t>(seed) * 2654435761U + 1);
        Random_side peer(battle, 1, static_cast<std::uint32_t>(seed) * 2246822519U + 7);
        battle.local_policy = [&](int kind) -> Value {
            if (kind == 3) {
                Value ids = Value::array();
                for (const auto& c : B_d::hand_A[0])
                    if (c && local.pick(4) == 0) ids.push_back(c->total_card_number);
                return ids;
            }
            if (kind == 1) return Value::array({6, 0, 0, battle.select[0], battle.select[1]});
            if (kind == 2) return Value::array({9, B_d::mover(), -1, 0, 0});
            return local.action();
        };
        battle.on_end = [&game](int loser) { game.loser = loser; };
        battle.load_ready_2();
        int idle = 0;
        while (!battle.ended() && B_d::now_turn() < turn_limit) {
            clock.advance_frame();
            // The battle's own frame loop counts as one animatable while it is on; without this
            // allowance the clock would never look quiet.
            const std::size_t loops = battle.frame_loop_on() ? 1 : 0;
            const bool quiet = clock.num_delayed_calls() == 0 && clock.num_tweens() == 0 && clock.num_animatables() <= loops;
            idle = quiet ? idle + 1 : 0;
            // Two quiet frames in a row are required, so a single frame between two steps isn't
            // taken for a wait.
            if (idle < 2) continue;
            // The device waits: the peer's entry arrives.
            if (!B_d::taiki() || B_d::mover() != 1 || static_cast<int>(B_d::phase().size()) > B_d::now_phase()) break;
            // With a non-empty stock the peer follows fixed rules and draws nothing at random: it
            // takes the first of choice_A, or -1, -1 if there is none.
            const bool chain = B_d::stock().is_array() && !B_d::stock().empty();
            Value entry;
            if (!chain)
                entry = peer.action();
            else if (B_d::now_message == 21 || B_d::now_message == 45)
                entry = Value::array({9, 1, -1, 0, 0});
            else if (B_d::now_message == 19 || B_d::choice_A().empty())
                entry = Value::array({6, 0, 0, -1, -1});
            else
                entry = Value::array({6, 0, 0, 0, B_d::choice_A().front()});
            B_d::phase().push_back(entry);
            battle.network_message();
            idle = 0;
        }
        game.phase = B_d::phase();
        game.digest = Battle::digest();
    }
    return game;
}

Value record_of(const Online_game& g, const std::string& id) {
    Value r = Value::object();
    r["name"] = id;
    // The first letter of the id decides: 'r' rate, 'f' free, anything else or an empty id friend.
    // The default "f1a2b" gives "free_battle".
    r["type"] = id.empty() || id[0] != 'r' ? (id.empty() || id[0] != 'f' ? "friend_battle" : "free_battle") : "rate_battle";
    r["seed"] = g.seed;
    // `win` is the winning side, so loser 0 gives 1 and loser 1 gives 0. Everything else gives 2,
    // including the -2 of a battle that hit the turn limit.
    r["win"] = g.loser == 0 ? 1 : g.loser == 1 ? 0 : 2;
    r["p0_deck"] = Value(g.deck0).dump();
    r["p1_deck"] = Value(g.deck1).dump();
    // These must equal the gem values play_online sets, or a playback would start from another
    // state.
    r["p0_jewel"] = 2;
    r["p1_jewel"] = 1;
    r["p0_chara"] = 0;
    r["p1_chara"] = 1;
    r["p0_name"] = "ミカ";
    r["p1_name"] = "ルーク";
    r["p0_rate"] = 1520;
    r["p1_rate"] = 1480;
    r["p1_id"] = "P33R01";
    r["phase"] = g.phase.dump();
    return r;
}

}  // namespace kolvex
