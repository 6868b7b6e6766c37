/*
 * Answers each lookup from an override if the calling thread has installed one, and otherwise from
 * the game: the running application's juggler for the clock, G_d for stores, S_d for language,
 * save data and sound. The overrides sit in a per-thread context built on first use, except the
 * clock, which has a pointer of its own. An override set on one thread is therefore not seen on
 * another.
 */
#include "utls/Toolkit.h"

#include <memory>
#include <set>

#include "core/G_d.h"
#include "core/S_d.h"
#include "platform/Log.h"
#include "platform/app/Runtime.h"
#include "platform/clock/Juggler.h"

namespace kolvex {

namespace {

// The set clock is asked for by every tween and wait: a plain thread-local (no initialiser to
// run) answers without touching the context.
constinit thread_local platform::Juggler* set_clock_ = nullptr;

struct Context {
    std::unique_ptr<platform::Juggler> idle_clock;
    Toolkit::StoreLookup stores;
    std::function<bool()> english;
    std::function<Value(const std::string&)> load_data;
    std::function<SoundManagerS*()> sound;
    // The transparent comparator lets count() take the string_view without building a string.
    std::set<std::string, std::less<>> reported;
};

Context& ctx() {
    thread_local Context c;
    return c;
}

}  // namespace

platform::Juggler& Toolkit::clock() {
    if (set_clock_) return *set_clock_;
    Context& c = ctx();
    if (platform::Runtime* app = platform::Runtime::current()) return app->juggler();
    // Created once and kept, so the warning is not repeated; a clock set later, or an application
    // started later, takes precedence over it.
    if (!c.idle_clock) {
        platform::Log::warning("Toolkit", "no animation clock set; animations will not run");
        c.idle_clock = std::make_unique<platform::Juggler>();
    }
    return *c.idle_clock;
}

// The pointer is not owned: the clock must outlive its use here, until it is replaced or reset()
// is called.
void Toolkit::set_clock(platform::Juggler* clock) { set_clock_ = clock; }

platform::AssetStore* Toolkit::store(std::string_view name) {
    Context& c = ctx();
    platform::AssetStore* s = c.stores ? c.stores(name) : G_d::store(name);
    if (!s && !c.reported.count(name)) {
        c.reported.emplace(name);
        platform::Log::warning("Toolkit", "no asset store named " + std::string(name));
    }
    return s;
}

void Toolkit::set_store_lookup(StoreLookup lookup) { ctx().stores = std::move(lookup); }

bool Toolkit::english() { return ctx().english ? ctx().english() : S_d::english(); }

void Toolkit::set_english_lookup(std::function<bool()> lookup) { ctx().english = std::move(lookup); }

Value Toolkit::load_data(const std::string& key) {
    return ctx().load_data ? ctx().load_data(key) : S_d::load_data(key);
}

void Toolkit::set_load_data(std::function<Value(const std::string&)> fn) { ctx().load_data = std::move(fn); }

SoundManagerS* Toolkit::sound() { return ctx().sound ? ctx().sound() : S_d::sound_managers().get(); }

void Toolkit::set_sound_lookup(std::function<SoundManagerS*()> lookup) { ctx().sound = std::move(lookup); }

void Toolkit::reset() {
    set_clock_ = nullptr;
    Context& c = ctx();
    // This destroys the idle clock, so references to it from clock() end here, and forgets the
    // reported names, so their warnings can appear again.
    c = Context{};
}

}  // namespace kolvex
