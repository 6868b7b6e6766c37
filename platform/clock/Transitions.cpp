/*
 * Holds the easing formulas and the table that maps names to them. A lookup goes through a
 * per-thread cache first and reaches the table, under its mutex, when the name is not cached
 * there; an unknown name ends up as the linear curve. Registering a curve changes the table and
 * then raises a generation number, which makes each thread drop its cache at its next lookup.
 * Asking whether a name exists, or for the list of names, reads the table directly.
 */
#include "platform/clock/Transitions.h"

#include <atomic>
#include <cmath>
#include <map>
#include <mutex>
#include <numbers>
#include <set>

#include "platform/log/Log.h"

namespace kolvex::platform {

namespace {
using Fn = Transitions::Fn;
constexpr double pi = std::numbers::pi;

double ease_in(double t) { return t * t * t; }
double ease_out(double t) {
    const double u = t - 1;
    return u * u * u + 1;
}
template <class In, class Out>
double in_out(In in, Out out, double t) {
    // Each half runs a whole curve at double speed and half height, so the halves meet at 0.5 only
    // if in(1) is 1 and out(0) is 0. With ease_in, t = 0.25 gives 0.5 * 0.5^3 = 0.0625.
    return t < 0.5 ? 0.5 * in(t * 2) : 0.5 * out((t - 0.5) * 2) + 0.5;
}
// Negative until t = s / (s + 1), about 0.63 for s = 1.70158: the value first pulls back below its
// start. back_out is the mirror image, 1 - back_in(1 - t), and so passes 1 before settling.
double back_in(double t, double s) { return t * t * ((s + 1) * t - s); }
double back_out(double t, double s) {
    const double u = t - 1;
    return u * u * ((s + 1) * u + s) + 1;
}
double elastic_in(double t) {
    // The ends are returned exactly because the formula misses one of them: at t = 0 it gives
    // about -0.0005, and elastic_out at t = 1 about 1.0005. The shift s is a quarter of the period
    // p, which puts the sine at its peak where the curve has to reach full size.
    if (t == 0 || t == 1) return t;
    const double p = 0.3, s = p / 4;
    const double u = t - 1;
    return -std::pow(2.0, 10 * u) * std::sin((u - s) * (2 * pi) / p);
}
double elastic_out(double t) {
    if (t == 0 || t == 1) return t;
    const double p = 0.3, s = p / 4;
    return std::pow(2.0, -10 * t) * std::sin((t - s) * (2 * pi) / p) + 1;
}
double bounce_out(double t) {
    // Four parabolas with the same steepness; s is p squared, so the first reaches 1 exactly at t
    // = 1 / p. Each later one is centred on its own low point, and the dips shrink from 1/4 to
    // 1/16 to 1/64. For t = 0.5 the second applies: t becomes about -0.0455 and the result is
    // 0.7656.
    const double s = 7.5625, p = 2.75;
    if (t < 1 / p) return s * t * t;
    if (t < 2 / p) {
        t -= 1.5 / p;
        return s * t * t + 0.75;
    }
    if (t < 2.5 / p) {
        t -= 2.25 / p;
        return s * t * t + 0.9375;
    }
    t -= 2.625 / p;
    return s * t * t + 0.984375;
}
double bounce_in(double t) { return 1 - bounce_out(1 - t); }
// 0 until `from`, a smooth step to 1 by `to`, then 1.
double held_step(double t, double from, double to) {
    if (t <= from) return 0;
    if (t >= to) return 1;
    // The two returns above cover every t when from equals to, so this never divides by zero. For
    // 0.35..0.65, t = 0.425 gives u = 0.25 and a result of 0.15625; the slope is zero at both
    // ends, so the step starts and stops softly.
    const double u = (t - from) / (to - from);
    return u * u * (3 - 2 * u);
}

struct Registry {
    // Guards both containers below. Their std::less<> lets a string_view be looked up without
    // building a string.
    std::mutex mutex;
    std::map<std::string, Fn, std::less<>> curves;
    std::set<std::string, std::less<>> reported;
    Registry() {
        // Plain functions, so a tween can call its curve without the wrapper (Tween::set_ease).
        auto add = [this](const char* n, double (*f)(double)) { curves[n] = Fn(f); };
        add("linear", [](double t) { return t; });
        add("easeIn", ease_in);
        add("easeOut", ease_out);
        add("easeInOut", [](double t) { return in_out(ease_in, ease_out, t); });
        add("easeOutIn", [](double t) { return in_out(ease_out, ease_in, t); });
        add("easeInQuad", [](double t) { return t * t; });
        add("easeOutQuad", [](double t) { return t * (2 - t); });
        add("easeInOutQuad", [](double t) {
            return in_out([](double u) { return u * u; }, [](double u) { return u * (2 - u); }, t);
        });
        add("easeInCubic", ease_in);
        add("easeOutCubic", ease_out);
        add("easeInOutCubic", [](double t) { return in_out(ease_in, ease_out, t); });
        add("easeInBack", [](double t) { return back_in(t, 1.70158); });
        add("easeOutBack", [](double t) { return back_out(t, 1.70158); });
        add("easeInOutBack", [](double t) {
            return in_out([](double u) { return back_in(u, 1.70158); }, [](double u) { return back_out(u, 1.70158); }, t);
        });
        add("easeOutInBack", [](double t) {
            return in_out([](double u) { return back_out(u, 1.70158); }, [](double u) { return back_in(u, 1.70158); }, t);
        });
        add("easeInElastic", elastic_in);
        add("easeOutElastic", elastic_out);
        add("easeInOutElastic", [](double t) { return in_out(elastic_in, elastic_out, t); });
        add("easeOutInElastic", [](double t) { return in_out(elastic_out, elastic_in, t); });
        add("easeInBounce", bounce_in);
        add("easeOutBounce", bounce_out);
        add("easeInOutBounce", [](double t) { return in_out(bounce_in, bounce_out, t); });
        add("easeOutInBounce", [](double t) { return in_out(bounce_out, bounce_in, t); });
        add("MESSAGE", [](double t) { return back_out(t, 1.2); });
        add("EFFECT1", [](double t) { return held_step(t, 0.35, 0.65); });
        add("EFFECT2", [](double t) { return held_step(t, 0.30, 0.60); });
        // The test for t >= 1 gives an exact 0 at the end, where sin(pi) in floating point leaves
        // a tiny remainder.
        add("CHANGE1", [](double t) { return t >= 1 ? 0.0 : std::sin(pi * t); });
        add("CHANGE2", [](double t) { return t >= 1 ? 0.0 : std::sin(2 * pi * t) * (1 - t); });
    }
};

Registry& registry() {
    // Built on first use, which the language makes safe between threads; after that, callers must
    // hold the mutex while they touch the maps.
    static Registry r;
    return r;
}
}  // namespace

// Every tween asks for its curve by name; a thread keeps the few names it uses, so the shared
// registry (and its lock) is asked once per name and thread, again only after a registration.
namespace {
std::atomic<unsigned> generation{0};
}

namespace {
struct Cached {
    std::string name;
    Fn fn;
    Transitions::Plain plain = nullptr;
};

// The curve of that name from the thread's cache. The reference is for immediate use: the cache
// grows at the next new name.
const Cached& cached(std::string_view name) {
    thread_local std::vector<Cached> cache;
    thread_local unsigned cached_generation = 0;
    // Read before the table is locked. If a registration slips in between, the entry made below
    // may already be the new curve, and the next call merely clears the cache once more than
    // needed.
    const unsigned now = generation.load(std::memory_order_acquire);
    if (cached_generation != now) {
        cache.clear();
        cached_generation = now;
    }
    // Callers mostly ask for the same curve as the last time (a hand's cards, a line's letters).
    thread_local std::size_t last = 0;
    // The size check matters after a clear, when last still holds an index from the old cache.
    if (last < cache.size() && cache[last].name == name) return cache[last];
    for (std::size_t i = 0; i < cache.size(); ++i)
        if (cache[i].name == name) {
            last = i;
            return cache[i];
        }
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    Fn fn;
    if (auto it = r.curves.find(name); it != r.curves.end()) {
        fn = it->second;
    } else {
        // insert reports true for the first sighting of a name, so later threads that miss on it
        // do not log it again.
        if (r.reported.insert(std::string(name)).second)
            Log::warning("transitions", "unknown easing curve \"" + std::string(name) + "\", using linear");
        // Always found: the constructor adds linear and entries are added or replaced, never
        // erased. The result is cached under the unknown name too, until a registration clears it.
        fn = r.curves.find("linear")->second;
    }
    // Null unless the wrapper holds exactly a plain function pointer; a lambda registered directly
    // does not match, even without captures.
    auto* plain = fn.target<Transitions::Plain>();
    cache.push_back({std::string(name), fn, plain ? *plain : nullptr});
    last = cache.size() - 1;
    return cache.back();
}
}  // namespace

// Returns a copy, so the caller's curve survives later changes to the cache.
Transitions::Fn Transitions::get(std::string_view name) { return cached(name).fn; }

Transitions::Plain Transitions::plain(std::string_view name) { return cached(name).plain; }

bool Transitions::has(std::string_view name) {
    // Asks the table and not the cache, which also holds unknown names.
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    return r.curves.find(name) != r.curves.end();
}

void Transitions::register_transition(std::string name, Fn fn) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    if (!fn) return;
    r.curves[std::move(name)] = std::move(fn);
    // Raised after the table has changed and while the lock is held, so a thread that sees the new
    // number also finds the new curve.
    generation.fetch_add(1, std::memory_order_acq_rel);
}

std::vector<std::string> Transitions::names() {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    std::vector<std::string> out;
    for (const auto& [n, f] : r.curves) out.push_back(n);
    return out;
}

}  // namespace kolvex::platform
