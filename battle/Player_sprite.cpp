#include "battle/Player_sprite.h"

#include "battle/B_d.h"
#include "battle/Board_env.h"
#include "battle/Flow_motion.h"
#include "battle/board_images.h"
#include "platform/clock/Juggler.h"
#include "utls/Center_number.h"
#include "utls/card_rules.h"

namespace kolvex {

namespace {
constexpr double face_scale = 0.5;
constexpr double hurt_half = 43;
constexpr int end_repeats = 100;

std::string face_texture(int face, int kind) {
    return "fa_" + std::to_string(face) + "_" + std::to_string(kind);
}
}  // namespace

Player_sprite::Player_sprite(int face, int life, int owner) : face_number(face) {
    health = life;
    before_health = life;
    player = owner;
    if (shown()) build_faces();

    redraw();
    const std::size_t side = static_cast<std::size_t>(owner & 1);
    before_health = B_d::player_life()[side];
    before_attack = 0;
    drawn_attack_ = 0;
    if (!shown()) return;
    health_text->set_number(this->life(), "white", true);
    attack_text->set_number(attack, "white", true);
}

void Player_sprite::build_faces() {
    auto frame = board_image("icon_waku");
    frame->name = "back";
    face_ = board_image(face_texture(face_number, 0), 0, 0, face_scale);
    face_->name = "face";
    const Value& row = Board_env::face_row(face_number);
    hurt_ = std::make_shared<platform::Image>(board_texture(face_texture(face_number, 2)));
    hurt_->name = face_texture(face_number, 2);
    // The face table's numbers move the hurt face from where the calm face stands: both are
    // centred on the avatar, so the offset is measured from the same corner for both.
    hurt_->set_center();
    hurt_->setting(card_rules::cell_int(row, face_column::hurt_x) / 2.0 - hurt_half,
                   card_rules::cell_int(row, face_column::hurt_y) / 2.0 - hurt_half,
                   face_scale);
    hurt_->alpha = 0;
    for (const auto& image : {frame, face_, hurt_}) {
        main_->add_child(image);
        image_A.push_back(image);
    }
    attack_plate_->visible = false;
    attack_text->visible = false;
}

bool Player_sprite::attack_shown() const { return shown() && attack_text->visible && attack_plate_->visible; }

void Player_sprite::redraw() {
    // Without a board only the values the settle compares against are brought up to date.
    const bool drawn = shown() && !Flow_motion::still();
    if (drawn) place_icons(unit_rules::avatar_icons(*this, [](int id) { return Board_env::skill_timing(id) == 2; }));
    // The attack last drawn is kept apart from before_attack, which keeps the attack an avatar
    // had before it struck.
    if (before_health == life() && drawn_attack_ == attack) return;
    if (!drawn) {
        drawn_attack_ = attack;
        before_health = life();
        return;
    }
    if (before_health > life()) damage_face();
    health_text->set_number(life(), "white", true);
    attack_text->set_number(attack, "white", true);
    const bool armed = attack > 0;
    attack_plate_->visible = armed;
    attack_text->visible = armed;
    drawn_attack_ = attack;
    before_health = life();
}

void Player_sprite::damage_face() {
    if (!shown()) return;
    auto& clock = Board_env::clock();
    clock.remove_tweens(hurt_.get());
    clock.tween(hurt_.get(), 0.01).animate(hurt_->alpha, 1);
    clock.tween(hurt_.get(), 0.2).delay(1.0).animate(hurt_->alpha, 0);
}

void Player_sprite::end_face(bool win) {
    if (!shown()) return;  // the faces and the bounce are pictures only
    auto& clock = Board_env::clock();
    clock.remove_tweens(hurt_.get());
    hurt_->alpha = 1;
    if (win) {
        hurt_->set_texture(board_texture(face_texture(face_number, 1)));
        clock.tween(this, 0.4, platform::Transitions::ease_out)
            .animate(y, y - 10)
            .animate(scale_x, 1.05)
            .animate(scale_y, 1.05)
            .reverse()
            .repeat_count(end_repeats);
        return;
    }
    clock.tween(this, 1.0, platform::Transitions::ease_out)
        .animate(scale_y, 0.95)
        .animate(scale_x, 1.05)
        .reverse()
        .repeat_count(end_repeats);
}

}  // namespace kolvex
