#pragma once
// Gem_sprite: the Jewel view of one side (one per side, made by B_d::init, kept in B_d::gem_A):
// the Jewel picture and its awakened form, the pulse, the dark overlay (no use left this turn)
// and the Jewel power's cost badge. The plate is the view's touch area; the battle screen listens
// for touches on the view. An awakened Jewel is marked only by its "gem" picture being fully
// transparent.
#include <memory>
#include <string>

#include "platform/display/Image.h"
#include "platform/display/Sprite.h"

namespace kolvex {

class Big_number;

class Gem_sprite : public platform::Sprite {
public:
    explicit Gem_sprite(int side);

    int player = 0;
    bool dark = false;
    // The Jewel power's cost badge (Jewel digits, resting at scale 0.7).
    std::shared_ptr<Big_number> mana_cost;

    // Shows the awakened Jewel (once per battle) with the pulse.
    void awake();
    // The side's Jewel becomes Jewel n (0 topaz .. 4 amethyst): writes B_d::gem itself, keeps the
    // current look (plain or awakened) and cross-fades the pictures.
    void change(int n);
    // The pulse.
    void effect();
    // Shows n on the cost badge in `colour`, popping when `pop`.
    void set_cost(int n, const std::string& colour, bool pop);

    bool awakened() const;
    platform::Image* image(const std::string& name) const;

private:
    static std::string jewel_name(int gem);
    std::shared_ptr<platform::Image> plate_, gem_, gem2_, gem_awake_, gem_awake2_, gem_effect_, black_,
        cost_plate_;
};

}  // namespace kolvex
