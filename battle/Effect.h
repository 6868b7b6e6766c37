#pragma once
// Effect: the player of one-shot effect clips on the board's "effect" layer, one per battle (the
// battle screen makes it and hands it the rules engine's chain runner). It also paces the rules
// engine: a clip made for an ability step with the ability flag carries the effect chain, so the
// board shows the step before the next one runs (see effect_clips::chain_rule):
//  - the first chained clip of a step resumes the stack (`next_play`) when it shows its last
//    frame; later chained clips of the same step only play;
//  - a chained "buff" or "debuff" made while only a plain settle is left resumes it after 0.01 s
//    (buff_quick is set) and still plays to its end.
// Every clip removes and disposes itself at its last frame.
#include <functional>
#include <memory>
#include <string>

#include "platform/display/Sprite.h"

namespace kolvex::platform {
class FrameClip;
}

namespace kolvex {

class Effect : public platform::Sprite {
public:
    Effect();

    // The chain runner the carrying clip calls (the rules engine's next_play).
    void add_ability(std::function<void()> next_play) { ability_ = std::move(next_play); }

    // Plays clip `name` centred on (x, y) at `size` times its scale; `ability` makes it a chained
    // clip; `hue` turns its colours by hue x 180 degrees. Returns the clip (already playing, and
    // possibly already gone for a one-frame clip), or null when it has no frames to show (its part
    // in the chain is taken at once).
    std::shared_ptr<platform::FrameClip> make(const std::string& name, double x, double y, double size = 2,
                                              bool ability = false, double hue = 0);
    // The same after `time` seconds on the animation clock.
    void make_delay(double time, const std::string& name, double x, double y, double size = 2,
                    bool ability = false, double hue = 0);

private:
    void resume();
    std::function<void()> ability_;
};

}  // namespace kolvex
