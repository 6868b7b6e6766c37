/*
 * Keeps a monster's pictures in step with the values it carries. The constructor and the
 * operations change values through unit_rules first and then refresh the pictures, while redraw()
 * brings icons, numbers and colours up to date. Without a board the image pointers stay null, so
 * code that touches them returns early or tests them, and the value changes still happen.
 */
#include "battle/Monster_sprite.h"

#include <cassert>
#include <numbers>

#include "battle/B_d.h"
#include "battle/Board_env.h"
#include "battle/Flow_motion.h"
#include "battle/battle_log.h"
#include "battle/board_images.h"
#include "platform/clock/Juggler.h"
#include "utls/Center_number.h"

namespace kolvex {

namespace {
constexpr double fade_seconds = 0.5;

// The pictures every monster makes, kept per thread (see board_images.h).
struct Monster_pictures {
    Kept_board_texture plate{"field_back"}, taunt{"field_back_taunt"}, frame{"field_waku"}, doll{"doll"},
        spawn{"spawn_soul"};
};
Monster_pictures& monster_pictures() {
    thread_local Monster_pictures kept;
    return kept;
}

// Falls back to the card number when the row is too short or its picture cell is neither text nor
// number. Card 12 with picture cell 7 gives "monster_7"; with no such cell it gives "monster_12".
std::string picture_name(int card_number) {
    const Value& row = Board_env::card_row(card_number);
    if (row.is_array() && row.size() > card_column::picture) {
        const Value& cell = row[card_column::picture];
        if (cell.is_string()) return "monster_" + cell.get<std::string>();
        if (cell.is_number()) return "monster_" + std::to_string(cell.get<int>());
    }
    return "monster_" + std::to_string(card_number);
}
}  // namespace

Monster_sprite::Monster_sprite(int card_number, int owner) {
    monster_kind_ = true;
    player = owner;
    // The object is passed twice because take_card writes to two of its bases, Unit_record and
    // Monster_fields. This comes before the board test so that a battle without pictures still has
    // the values.
    unit_rules::take_card(*this, *this, card_number, Board_env::card_row(card_number));
    if (!shown()) return;  // a battle without a board: no pictures (see Field_sprite)

    Monster_pictures& pictures = monster_pictures();
    auto plate = board_image(pictures.plate);
    taunt_ = board_image(pictures.taunt);
    taunt_->name = "taunt";
    picture_ = board_image(picture_name(card_number));
    picture_->name = "monster";
    auto frame = board_image(pictures.frame, 0, 0, 0.75);
    doll_ = board_image(pictures.doll);
    spawn_ = board_image(pictures.spawn, 0, 44, 0.8);
    spawn_->name = "spawn";
    // Needs the taunt, doll and spawn images made above, and the flags set by take_card.
    show_marks();
    for (const auto& image : {plate, taunt_, picture_, frame, doll_, spawn_}) {
        main_->add_child(image);
        image_A.push_back(image);
    }
    show_numbers_plain();
}

void Monster_sprite::show_card_picture() {
    if (picture_) picture_->set_texture(board_texture(picture_name(card_number)));
}

void Monster_sprite::show_marks() {
    if (!shown()) return;
    taunt_->alpha = has_skill(unit_skill::taunt) ? 1 : 0;
    doll_->alpha = doll ? 1 : 0;
    spawn_->alpha = spawn ? 1 : 0;
}

// Draws health itself, not life(), and in white; damage and colours come in with the next
// redraw().
void Monster_sprite::show_numbers_plain() {
    if (!shown()) return;
    attack_text->set_number(attack, "white", false);
    health_text->set_number(health, "white", false);
}

void Monster_sprite::redraw() {
    // Icons and numbers are pictures only: a battle without a board has no one to show them to.
    if (!shown() || Flow_motion::still()) return;
    const int mover = B_d::mover();
    // placed is true here but false in a default Icon_inputs, so the first drawn redraw places the
    // icons whatever the other flags are. Later, turn_count going from 0 to 1 flips fresh and
    // places them again.
    const Icon_inputs inputs{true, turn_count == 0, player == mover, damage == 0};
    if (inputs != icon_inputs_ || skill != icon_skills_) {
        place_icons(unit_rules::monster_icons(*this, *this, mover));
        icon_inputs_ = inputs;
        icon_skills_ = skill;
    } else {
        // Recomputes the icons where asserts are on. If monster_icons starts to read another
        // value, that value must join Icon_inputs, or stale icons stay on the board.
        assert(shown_icons() == unit_rules::monster_icons(*this, *this, mover) && "icon inputs missed a change");
    }
    attack_text->set_number(attack, unit_rules::attack_colour(*this), attack != attack_text->before_number);
    health_text->set_number(life(), unit_rules::life_colour(*this), life() != health_text->before_number);
}

void Monster_sprite::copy_monster(int side, int cell) {
    const Monster_sprite* from = B_d::monster(side, cell);
    if (!from) {
        battle_log("copy_monster: no monster on side " + std::to_string(side) + " cell " + std::to_string(cell));
        return;
    }
    unit_rules::copy_values(*this, *this, *from, *from);
    show_card_picture();
    // The spawn mark is left alone because copy_values does not copy the spawn flag.
    if (shown()) {
        taunt_->alpha = has_skill(unit_skill::taunt) ? 1 : 0;
        doll_->alpha = doll ? 1 : 0;
    }
    show_numbers_plain();
}

void Monster_sprite::change_monster(int new_card) {
    unit_rules::take_card(*this, *this, new_card, Board_env::card_row(new_card));
    // take_card leaves enchantments, damage and counters as they were, so they are cleared here.
    // With turn_count at 0 the new card counts as fresh again.
    enchant_skill.clear();
    enchant_status.clear();
    damage = 0;
    attack_count = move_count = turn_count = 0;
    show_card_picture();
    show_marks();
    show_numbers_plain();
}

void Monster_sprite::tauntize() {
    if (!shown()) return;
    // Starts the fade from invisible, even if the plate was already showing. The skill list is not
    // touched.
    taunt_->alpha = 0;
    Board_env::clock().tween(taunt_.get(), fade_seconds).animate(taunt_->alpha, 1);
}

void Monster_sprite::untauntize() {
    if (shown()) Board_env::clock().tween(taunt_.get(), fade_seconds).animate(taunt_->alpha, 0);
}

void Monster_sprite::dollize() {
    // The flags are set before the board test, since they are game values that must change without
    // pictures too.
    doll = true;
    spawn = false;
    if (!shown()) return;
    auto& clock = Board_env::clock();
    // The doll mark starts invisible at double size and shrinks to its normal size as it appears,
    // while the spawn mark fades out.
    doll_->alpha = 0;
    doll_->set_scale(2);
    clock.tween(doll_.get(), fade_seconds, platform::Transitions::ease_in)
        .animate(doll_->alpha, 1)
        .animate(doll_->scale_x, 1)
        .animate(doll_->scale_y, 1);
    clock.tween(spawn_.get(), fade_seconds).animate(spawn_->alpha, 0);
}

void Monster_sprite::change_control() { unit_rules::change_control(*this, *this); }

void Monster_sprite::death() {
    if (!shown()) return;  // the fade is the picture's
    Board_env::clock().tween(this, 0.1).animate(scale_x, 1.5).animate(scale_y, 1.5).animate(alpha, 0);
}

void Monster_sprite::vanish() {
    if (!shown()) return;
    constexpr double pi = std::numbers::pi;
    // Gives half a turn from either side: a unit at pi goes to 0, one at 0 goes to pi. The exact
    // comparison relies on the rotation having been set to pi itself, not to a rounded value.
    const double turn = rotation == pi ? 0 : pi;
    Board_env::clock()
        .tween(this, 0.4, platform::Transitions::ease_out)
        .animate(rotation, turn)
        .animate(scale_x, 0)
        .animate(alpha, 0);
}

}  // namespace kolvex
