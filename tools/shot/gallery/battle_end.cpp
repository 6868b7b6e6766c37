// Gallery scene "battle_end": a board whose side 1 avatar has just fallen: the end faces, the
// explosions and the smoke that the rules engine's finish shows.
#include <memory>

#include "battle/Ability.h"
#include "battle/B_d.h"
#include "battle/Effect.h"
#include "battle/Player_sprite.h"
#include "core/S_d.h"
#include "platform/display/Sprite.h"
#include "tools/shot/Gallery.h"
#include "tools/shot/gallery/battle_setup.h"
#include "utls/New_Sprite.h"

namespace {
using namespace kolvex;

thread_local std::unique_ptr<Ability> engine;

std::shared_ptr<platform::Sprite> end_scene() {
    shot::reset_board(true);
    B_d::now_turn(5);
    B_d::init();
    engine = shot::board_engine();
    B_d::avatar(1)->damage = B_d::avatar(1)->health;
    B_d::avatar(1)->change_status();
    engine->status_check();

    return shot::board_stage();
}

const shot::GalleryEntry end_entry("battle_end", shot::battle_scene(end_scene));

}  // namespace
