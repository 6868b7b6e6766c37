#pragma once
// Battling: the battle tab of the home hub, built with the Title (by its start, a tab switch and the
// return from a battle). This plain form offers a CPU battle against the first opponent and, when
// a puzzle is saved, the puzzle; its first-visit prompt offers the tutorial.
//
// First visits: while slot 3 of the saved archive is 0 the tab opens its prompt and releases
// S_d::exe once the prompt has opened, 1.4 s after construction (the Title holds the lock until
// then; the tab never sets it for this). While slot 9 is 0 and element 0 of win_cpu is 5, it saves
// slot 9 as 1 2 s after construction and releases the lock (no rating prompt on this platform).
#include "utls/New_Sprite.h"

namespace kolvex {

class Title;

class Battling : public New_Sprite {
public:
    explicit Battling(Title& title);

    Title& title;

    // The starts this tab offers (each after its tap has set the lock).
    void start_cpu(int cpu, int level);
    void start_tutorial();
    void start_puzzle();

private:
    void blink(const std::string& key);
};

}  // namespace kolvex
