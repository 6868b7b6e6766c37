/*
 * Turns the argument list into a ShotScript in one left-to-right pass, then checks that the
 * required options came. The small helpers accept a string only if all of it converts, and parse
 * turns their false into a message quoting the rejected value.
 */
#include "tools/shot/ShotScript.h"

#include <cmath>
#include <cstdlib>

namespace kolvex::shot {

namespace {
bool number(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // Trailing text such as 12px leaves end short of the terminator; isfinite turns away inf, nan
    // and overflow such as 1e999.
    return end && *end == '\0' && std::isfinite(out);
}
bool whole(const std::string& s, long long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtoll(s.c_str(), &end, 10);
    // Refusing negatives keeps -1 free to mean that --frames was not given.
    return end && *end == '\0' && out >= 0;
}
// "a,b,...@F" into numbers and a frame.
bool points_at(const std::string& s, std::size_t count, std::vector<double>& values, long long& frame) {
    // 120,300@15 gives the values 120 and 300 and frame 15.
    const auto at = s.find('@');
    if (at == std::string::npos || !whole(s.substr(at + 1), frame)) return false;
    values.clear();
    std::string list = s.substr(0, at);
    std::size_t start = 0;
    while (true) {
        const auto comma = list.find(',', start);
        double v = 0;
        // An empty piece, as in 1,,2 or after a last comma, fails in number.
        if (!number(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start), v)) return false;
        values.push_back(v);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return values.size() == count;
}
}  // namespace

const char* ShotScript::usage() {
    return "usage: kolvex-shot [--scene NAME] --frames N [--tap X,Y@FRAME]... "
           "[--drag X1,Y1,X2,Y2@FRAME]... --out FILE.png\n"
           "       kolvex-shot --list\n";
}

std::optional<ShotScript> ShotScript::parse(const std::vector<std::string>& args, std::string* error) {
    ShotScript s;
    auto fail = [error](std::string why) {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--list") {
            s.list = true;
            continue;
        }
        // Everything but --list takes a value, so even an unknown option in last place is reported
        // here.
        if (i + 1 >= args.size()) return fail(a + " needs a value");
        const std::string& v = args[++i];
        if (a == "--scene") {
            s.scene = v;
        } else if (a == "--frames") {
            if (!whole(v, s.frames)) return fail("--frames needs a whole number, not " + v);
        } else if (a == "--out") {
            s.out = v;
        } else if (a == "--tap") {
            std::vector<double> p;
            long long f = 0;
            if (!points_at(v, 2, p, f)) return fail("--tap needs X,Y@FRAME, not " + v);
            s.taps.push_back({p[0], p[1], f});
        } else if (a == "--drag") {
            std::vector<double> p;
            long long f = 0;
            if (!points_at(v, 4, p, f)) return fail("--drag needs X1,Y1,X2,Y2@FRAME, not " + v);
            s.drags.push_back({p[0], p[1], p[2], p[3], f});
        } else {
            return fail("unknown option " + a);
        }
    }
    // --list lifts the requirement for --frames and --out, though a malformed option beside it has
    // already failed.
    if (s.list) return s;
    if (s.frames < 0) return fail("--frames is required");
    if (s.out.empty()) return fail("--out is required");
    return s;
}

}  // namespace kolvex::shot
