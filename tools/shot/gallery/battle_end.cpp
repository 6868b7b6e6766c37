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
#include "tools/shot/gallery/toolkit_world.h"
#include "utls/New_Sprite.h"

namespace {
using namespace kolvex;

thread_local std::unique_ptr<Ability> engine;

std::shared_ptr<platform::Sprite> end_scene() {
    S_d::replay(false);
    S_d::tutorial(false);
    S_d::tumemasu(false);
    S_d::ai(true);
    S_d::marigan(false);
    B_d::battle_reset();
    B_d::player(0);
    B_d::gem({2, 1});
    B_d::character({0, 3});
    B_d::now_turn(5);
    B_d::init();
    auto effect = std::make_shared<Effect>();
    B_d::total_sprite()->s_sprite("effect")->add_child(effect);
    engine = std::make_unique<Ability>(Battle_link{}, effect);
    effect->add_ability(engine->continuation());
    B_d::avatar(1)->damage = B_d::avatar(1)->health;
    B_d::avatar(1)->change_status();
    engine->status_check();

    auto scene = std::make_shared<platform::Sprite>();
    scene->add_child(B_d::total_sprite());
    return scene;
}

const kolvex::shot::GalleryEntry end_entry("battle_end", [](kolvex::platform::Application& app) {
    kolvex::shot::setup_toolkit_world(app);
    app.start([](kolvex::platform::Application&) { return end_scene(); });
});

}  // namespace
