#pragma once
// The battle facts the hand-card cost rules read for one side, gathered from the battle state.
// Card::hand_context() returns them for one card; the settle, which redraws every hand card, keeps
// one record per side and refills it in place, so a settle allocates nothing for them.
#include "utls/card_rules.h"

namespace kolvex {

// Refills `ctx` for a hand card of `side` (0 or 1), reusing the storage of its destroyed list. With
// `read_before`, a record refilled earlier in the same settle, its destroyed list is copied instead
// of read again (nothing in between may change the battle's destroyed list).
void read_hand_facts(int side, card_rules::HandContext& ctx, const card_rules::HandContext* read_before = nullptr);

}  // namespace kolvex
