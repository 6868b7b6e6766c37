// Stand-in answers until the turn planner and the effect-target search are in: the CPU ends its
// turn, and a pending effect keeps the target the rules engine preset. Both are always legal.
#include "worker/Main.h"

namespace kolvex::worker {

void Main::execute() { stock = {2, 0, 0, 0, 0}; }

void Main::effect_execute() { stock = {6, _player, 0, -1, -1}; }

}  // namespace kolvex::worker
