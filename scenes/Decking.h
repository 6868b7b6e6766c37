#pragma once
// Decking: the deck editor tab, built without arguments (it holds no reference to the home hub).
// This plain form shows the tab's heading. While slot 4 of the saved archive is 0 it opens its
// first-visit tutorial window and releases S_d::exe once the window has opened, 1.4 s after
// construction (the Title holds the lock until then; the tab never sets it for this).
#include "utls/New_Sprite.h"

namespace kolvex {

class Decking : public New_Sprite {
public:
    Decking();
};

}  // namespace kolvex
