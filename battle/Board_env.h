#pragma once
// What the board and its views read from outside the battle state: the asset stores (cards and
// battle art, effect clips), the parsed tables (card, Jewel, face and skill rows), the mode
// switches and the animation clock. Everything goes through here so the views stay testable with
// a small fixture; the home hub fills it from the shared state when it sets a battle up.
// Thread-local like B_d: one thread is one device.
#include <memory>

#include "platform/value.h"

namespace kolvex::platform {
class AssetStore;
class Juggler;
}  // namespace kolvex::platform

namespace kolvex {

struct Board_env {
    platform::AssetStore* cards = nullptr;    // the card and battle store
    platform::AssetStore* effects = nullptr;  // the store holding the effect atlas
    const Value* card_data = nullptr;
    const Value* gem_data = nullptr;
    const Value* face_data = nullptr;
    const Value* skill_data = nullptr;
    bool english = false;
    bool replay = false;
    bool tutorial = false;
    bool tumemasu = false;
    bool marigan = true;
    bool ai = true;  // the opponent is the CPU

    static Board_env& get();

    // A row of a table, or an empty row with a log line when the table or the row is missing.
    static const Value& card_row(int card_number);
    static const Value& gem_row(int gem);
    static const Value& face_row(int face);
    // Timing code (skill row column 2) of a skill id; 0 for an unknown id.
    static int skill_timing(int skill_id);

    // The device's animation clock (the running application's; a idle fallback with a log line
    // when none runs, so a view made without one never dereferences null).
    static platform::Juggler& clock();
};

}  // namespace kolvex
