#pragma once
// What the board and its views read outside the battle state, in one place: the asset stores
// (cards and battle art; the effect atlas), the parsed table rows, the mode switches and the
// device's animation clock. They come from S_d and G_d; a missing row or store is logged and read
// as empty, so a view never dereferences null.
#include "platform/value.h"

namespace kolvex::platform {
class AssetStore;
class Juggler;
}  // namespace kolvex::platform

namespace kolvex {

class Board_env {
public:
    Board_env() = delete;

    static platform::AssetStore* cards();    // asset_manager_2
    static platform::AssetStore* effects();  // asset_manager (the effect atlas)

    // A table row, or an empty row with a log line when it is missing.
    static const Value& card_row(int card_number);
    static const Value& gem_row(int gem);
    static const Value& face_row(int face);
    // Timing code (skill row column 2) of a skill id; 0 for an unknown id.
    static int skill_timing(int skill_id);

    static bool english();
    static bool replay();
    static bool tutorial();
    static bool tumemasu();
    static bool marigan();
    static bool ai();  // the opponent is the CPU

    // The device's animation clock, shared with the widgets (an idle one, logged, when unset).
    static platform::Juggler& clock();
};

}  // namespace kolvex
