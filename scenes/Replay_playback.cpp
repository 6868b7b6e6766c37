/*
 * Feeds a stored record through a real Battle and reports how it ended. The record is checked
 * before anything is converted, the shared battle state is filled before the Battle is created,
 * and frames then run until the battle ends, is left, stalls or reaches the frame limit.
 */
#include "scenes/Replay_playback.h"

#include <memory>

#include "battle/B_d.h"
#include "core/S_d.h"
#include "platform/clock/Juggler.h"
#include "scenes/Battle.h"
#include "scenes/Headless_world.h"
#include "scenes/Replay_record.h"

namespace kolvex {

Sim_result Replay_playback::play(const Value& row, const std::function<void(Battle&)>& each_frame, long long frame_limit) {
    Sim_result result;
    Battle_sim::ensure_tables();
    // The tables must be loaded first because the check reads the card table. A refusal returns
    // before the replay flag or the battle state is touched.
    if (!Replay_record::check(row, &result.error)) return result;
    const Value record = Replay_record::decoded(row);
    // decoded() converts only the lists, so numbers may still be text. The check has admitted
    // digits from 0 to 9999 here, so stoi can't throw.
    const int seed = record["seed"].is_string() ? std::stoi(record["seed"].get<std::string>()) : record["seed"].get<int>();
    Headless_world world(seed);
    platform::Juggler& clock = world.clock;
    Battle_sim::reset_state(seed);
    S_d::ai(false);
    S_d::replay(true);
    B_d::player(0);
    B_d::moto_deck({record["p0_deck"].get<std::vector<int>>(), record["p1_deck"].get<std::vector<int>>()});
    const auto number = [&record](const char* key) {
        const Value& v = record[key];
        return v.is_string() ? std::stoi(v.get<std::string>()) : v.get<int>();
    };
    B_d::gem()[0] = number("p0_jewel");
    B_d::gem()[1] = number("p1_jewel");
    B_d::phase(record["phase"]);
    B_d::now_phase(0);
    B_d::replay_win(number("win"));
    {
        Battle battle(false);
        bool left = false;
        battle.on_exit = [&left] { left = true; };
        battle.load_ready_2();
        battle.replay_touch("replay_auto");
        while (result.frames < frame_limit && !B_d::end() && !left) {
            clock.advance_frame();
            ++result.frames;
            if (each_frame) each_frame(battle);
            // With nothing left on the clock, no later frame could change anything, so waiting for
            // the frame limit would be pointless.
            if (clock.num_delayed_calls() == 0 && clock.num_tweens() == 0 && clock.num_animatables() == 0) {
                result.stalled = true;
                break;
            }
        }
        const int win = B_d::replay_win();
        // `win` names the winning side: 1 gives loser 0, 0 gives loser 1, and 2 gives -1 for a
        // draw. A playback that didn't reach its end gives -2.
        result.loser = B_d::end() ? (win == 2 ? -1 : 1 - win) : -2;
        result.turns = B_d::now_turn();
        result.refused_entries = battle.refused_entries;
        result.digest = Battle::digest();
        result.log = Value::object();
        result.log["phase"] = B_d::phase();
        result.log["executed"] = B_d::now_phase();
        result.log["left"] = left;
    }
    S_d::replay(false);
    return result;
}

}  // namespace kolvex
