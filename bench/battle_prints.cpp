// bench_battle_prints [COUNT] [FIRST] [BOARDS]: one line per headless battle, for checking that a
// change to the engine or the views left every battle as it was. For each seed from FIRST (default
// 1), COUNT battles (default 1000) without the board and the same seeds with it: seed, board, loser,
// turns, frames, digest and a 64-bit FNV-1a hash of the written log. Diff the output before and
// after. BOARDS "0" or "1" plays only the battles without or with the board (a fixed amount of work
// to count instructions of, e.g. under callgrind).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/Log.h"
#include "scenes/Battle_sim.h"

namespace {

std::uint64_t fnv1a(const std::string& text) {
    std::uint64_t h = 1469598103934665603ull;
    for (const unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int first = argc > 2 ? std::atoi(argv[2]) : 1;
    const std::string boards = argc > 3 ? argv[3] : "01";
    kolvex::platform::Log::set_sink([](kolvex::platform::Log::Level, std::string_view) {});
    kolvex::Battle_sim::ensure_tables();
    for (const bool board : {false, true}) {
        if (boards.find(board ? '1' : '0') == std::string::npos) continue;
        for (int seed = first; seed < first + count; ++seed) {
            const kolvex::Sim_result r = kolvex::Battle_sim::play(seed, seed % 12, 1 + seed % 5, {}, 120, board);
            std::printf("%d %d loser=%d turns=%d frames=%lld digest=%s log=%016llx\n", seed, board ? 1 : 0,
                        r.loser, r.turns, r.frames, r.digest.c_str(),
                        static_cast<unsigned long long>(fnv1a(r.log.dump())));
        }
    }
    return 0;
}
