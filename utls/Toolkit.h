#pragma once
// What the widgets and the card view reach outside themselves, in one place: the device's
// animation clock, the asset stores by name, the language switch, the save record and the sound
// manager. By default they are the application's clock and G_d's and S_d's fields; tests and the
// gallery may put their own in. Each is thread-local, like the game state.
#include <functional>
#include <string>
#include <string_view>

#include "platform/value.h"

namespace kolvex::platform {
class Juggler;
class AssetStore;
}  // namespace kolvex::platform

namespace kolvex {

class SoundManagerS;

class Toolkit {
public:
    // The device's animation clock: the one set here, else the thread's application's. Logs and
    // gives a private clock that nothing advances when there is neither.
    static platform::Juggler& clock();
    static void set_clock(platform::Juggler* clock);

    // Stores by name ("asset_manager", "asset_manager_1", "asset_manager_2"); null (logged once per
    // name) when the name is unknown.
    using StoreLookup = std::function<platform::AssetStore*(std::string_view name)>;
    static platform::AssetStore* store(std::string_view name);
    static void set_store_lookup(StoreLookup lookup);

    static bool english();
    static void set_english_lookup(std::function<bool()> lookup);

    // One key of the save record (null when absent).
    static Value load_data(const std::string& key);
    static void set_load_data(std::function<Value(const std::string&)> fn);

    // The sound manager, or null when none exists yet (a view then plays nothing).
    static SoundManagerS* sound();
    static void set_sound_lookup(std::function<SoundManagerS*()> lookup);

    // Everything back to unset (tests).
    static void reset();
};

}  // namespace kolvex
