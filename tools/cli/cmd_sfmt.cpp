// kolvex-tool sfmt SEED COUNT [N]: the first COUNT output words of the battle generator read as
// unsigned, or COUNT successive nextInt(N) draws, space-separated on one line.
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

#include "Command.h"
#include "utls/Sfmt.h"

namespace kolvex::tool {

namespace {

int run(const std::vector<std::string>& args) {
    long long seed = 0, count = 0, n = 0;
    if (args.size() < 2 || args.size() > 3 || !parse_int(args[0], seed) || !parse_int(args[1], count) ||
        count < 0 || seed < std::numeric_limits<std::int32_t>::min() ||
        seed > std::numeric_limits<std::int32_t>::max())
        return usage_error("sfmt");
    const bool draw_ints = args.size() == 3;
    if (draw_ints && (!parse_int(args[2], n) || n < std::numeric_limits<int>::min() ||
                      n > std::numeric_limits<int>::max()))
        return usage_error("sfmt");
    Sfmt generator(static_cast<std::int32_t>(seed));
    std::string line;
    for (long long i = 0; i < count; ++i) {
        if (i > 0) line += ' ';
        if (draw_ints)
            line += std::to_string(generator.nextInt(static_cast<int>(n)));
        else
            line += std::to_string(static_cast<std::uint32_t>(generator.nextMt()));
    }
    std::printf("%s\n", line.c_str());
    return 0;
}

const Command::Registration registration{
    {"sfmt", "sfmt SEED COUNT [N]", "battle generator words (or nextInt(N) draws) for a seed", run}};

}  // namespace

}  // namespace kolvex::tool
