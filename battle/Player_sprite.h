#pragma once
// Player_sprite: a side's avatar on its place 3 of the board, with its face and the hurt face
// that shows briefly when its life falls. Made by B_d::init for each side; lives as long as the
// board. Its life is health minus damage; health is the starting life and is never rebuilt.
#include <memory>

#include "battle/Field_sprite.h"

namespace kolvex {

class Player_sprite : public Field_sprite {
public:
    Player_sprite* as_avatar() override { return this; }
    Player_sprite(int face, int life = 30, int owner = 0);

    int face_number = 0;

    // The hurt face for about a second.
    void damage_face();
    // The end of the battle: the winner's winning face and bounce, the loser's hurt face wobble.
    void end_face(bool win = false);

    platform::Image* hurt_face() const { return hurt_.get(); }
    bool attack_shown() const;

protected:
    void redraw() override;
    // The settle compares life against before_health, which only the redraw brings up to date.
    bool redraws_unshown() const override { return true; }

private:
    void build_faces();
    std::shared_ptr<platform::Image> face_, hurt_;
    int drawn_attack_ = 0;
};

}  // namespace kolvex
