// kolvex-tool duel: two devices in one process, one thread each (the game's state is thread-local),
// meet through the running backend service and play one online battle through the matchmaker, both
// sides driven by the seeded random policy. Each device prints its final line; then the record
// the uploader read back from the web server is played back here, as a watcher's device would,
// and must reach the same state.
#include <cstdio>
#include <string>
#include <vector>

#include "Command.h"
#include "core/Settings.h"
#include "platform/log/Log.h"
#include "scenes/Online_duel.h"
#include "scenes/Replay_playback.h"

namespace kolvex::tool {
namespace {

// Plays the stored record back; 0 when it reaches the devices' end and state (or there is none).
int replay_stored(const std::array<Duel_outcome, 2>& outcomes) {
    const Duel_outcome& up = outcomes[0].uploader ? outcomes[0] : outcomes[1];
    if (!up.uploader || up.record.is_null()) return 0;
    Sim_result r;
    {
        platform::LogCapture quiet;  // the board's pictures are not loaded here
        r = Replay_playback::play(up.record);
    }
    // A battle won by the disconnection rule is stored without a closing entry: its playback
    // stops after the last entry, the battle not over.
    const bool ran_out = r.stalled && r.log["executed"] == r.log["phase"].size();
    const bool same = r.error.empty() && r.digest == up.digest && (r.loser == up.loser || (ran_out && r.loser == -2));
    std::printf("  replayed %s%s%s %s\n", r.last_line().c_str(), r.error.empty() ? "" : " error=", r.error.c_str(),
                same ? "same" : "differs");
    return same ? 0 : 1;
}

int run_duel(const std::vector<std::string>& args) {
    Duel_options o;
    o.settings = Settings::current();
    bool seeded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        long long n = 0;
        const bool has_value = i + 1 < args.size();
        if (args[i] == "--seed" && has_value && parse_int(args[i + 1], n) && n >= 0 && n <= 1000000000) {
            o.seed = static_cast<int>(n);
            seeded = true;
        } else if (args[i] == "--mode" && has_value &&
                   (args[i + 1] == "rate" || args[i + 1] == "free" || args[i + 1] == "room")) {
            o.mode = args[i + 1];
        } else if (args[i] == "--delay" && has_value && parse_int(args[i + 1], n) && n >= 0 && n <= 10000) {
            o.delay_ms = static_cast<int>(n);
        } else if (args[i] == "--drop-at" && has_value && parse_int(args[i + 1], n) && n >= 0) {
            o.drop_at = n;
        } else {
            return usage_error("duel");
        }
        ++i;
    }
    if (!seeded) return usage_error("duel");
    const auto outcomes = play_online_duel(o);
    int status = 0;
    for (const Duel_outcome& r : outcomes) {
        const std::string winner = r.loser == -1 ? "draw" : r.loser == 0 ? "1" : r.loser == 1 ? "0" : "none";
        std::printf("side=%d winner=%s turns=%d digest=%s\n", r.side, winner.c_str(), r.turns, r.digest.c_str());
        std::printf("  replay=%s uploader=%s stored=%s list=%zu end=%s entries=%zu refused=%d%s%s\n", r.replay.c_str(),
                    r.uploader ? "yes" : "no", r.uploader ? r.stored.c_str() : "-", r.list_entries, r.finish.c_str(),
                    r.entries, r.refused, r.error.empty() ? "" : " error=", r.error.c_str());
        if (r.uploader && r.stored != "yes") status = 1;
        if (!r.error.empty()) status = 1;
    }
    if (outcomes[0].digest != outcomes[1].digest) {
        std::printf("desync\n");
        status = 1;
    }
    if (replay_stored(outcomes) != 0) status = 1;
    return status;
}

const Command::Registration registration{
    {"duel", "duel --seed S [--mode rate|free|room] [--delay MS] [--drop-at F]",
     "two devices play one online battle through the running backend service", run_duel}};

}  // namespace
}  // namespace kolvex::tool
