// kolvex-tool rate OWN OPP: the rating change of a ranked battle, on a win and on a loss.
#include <cstdio>
#include <limits>

#include "Command.h"
#include "core/S_d.h"

namespace kolvex::tool {

namespace {

int run(const std::vector<std::string>& args) {
    long long own = 0, opponent = 0;
    const long long lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    if (args.size() != 2 || !parse_int(args[0], own) || !parse_int(args[1], opponent) || own < lo || own > hi ||
        opponent < lo || opponent > hi)
        return usage_error("rate");
    const auto change = S_d::rate_calc(static_cast<int>(own), static_cast<int>(opponent));
    std::printf("%d %d\n", change[0], change[1]);
    return 0;
}

const Command::Registration registration{{"rate", "rate OWN OPP", "rating change on a win and on a loss", run}};

}  // namespace

}  // namespace kolvex::tool
