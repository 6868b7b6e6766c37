#pragma once
// Damage_number: the pop-up damage or heal number every unit owns (its damage_text), drawn in the
// unit's top layer. The damage step calls damage() once per damage entry with the final amount
// (0 when absorbed wholly; a heal has the flag and a negative amount). A new call restarts it.
#include "platform/display/MeshBatch.h"

namespace kolvex {

class Damage_number : public platform::MeshBatch {
public:
    Damage_number();

    void damage(int amount, bool heal = false);

    // What is shown now (tests and the preview read it).
    int shown = 0;
    bool shown_heal = false;
};

}  // namespace kolvex
