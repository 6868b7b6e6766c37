// The end of a battle: finish with a losing side (or a draw), and the surrender that ends it for a
// player who gave up. A battle ends once: whichever of a dead avatar, a loss, a surrender or a
// disconnection comes first decides, and every later finish or surrender is ignored.

#include "battle/Ability.h"
#include "platform/display/ScreenRandom.h"
#include "battle/B_d.h"
#include "battle/Board_env.h"
#include "battle/Effect.h"
#include "battle/Player_sprite.h"
#include "battle/board_images.h"
#include "platform/clock/Juggler.h"
#include "platform/display/ParticleSystem.h"
#include "utls/New_Sprite.h"
#include "core/S_d.h"
#include "utls/SoundManagerS.h"
#include "utls/Toolkit.h"

namespace kolvex {

namespace {
constexpr double surrender_pause = 0.5;

void play_sound(const std::string& name, double volume) {
    if (SoundManagerS* sound = Toolkit::sound()) sound->playSound(name, volume);
}

// The smoke over a fallen avatar (the same form as the generated particle file).
const char* const P_kemuri = R"({"angle": -90.0, "angle_variance": 40.0, "blend": "add", "emission_rate": 12.0,
  "end_color": [0.3, 0.3, 0.3, 0.0], "end_size": 90.0, "gravity": [0.0, -30.0], "lifespan": 2.0,
  "lifespan_variance": 0.6, "max_particles": 30, "source_variance": [20.0, 20.0], "speed": 40.0,
  "speed_variance": 16.0, "start_color": [0.5, 0.5, 0.5, 0.6], "start_size": 40.0,
  "start_size_variance": 12.0, "texture": "kemuri"})";
constexpr double smoke_seconds = 100;

void smoke(const Place& at) {
    const auto& root = B_d::total_sprite();
    const auto layer = root ? root->s_sprite("field") : nullptr;
    if (!layer) return;
    auto ps = std::make_shared<platform::ParticleSystem>(
        platform::ParticleConfig::from_json(Value::parse(P_kemuri), "P_kemuri"), board_texture("kemuri"));
    ps->touchable = false;
    ps->set_position(at.x, at.y);
    ps->set_scale(2);
    ps->alpha = 0.5;
    layer->add_child(ps);
    Board_env::clock().add(ps);
    ps->start(smoke_seconds);
}

// Display-only scatter of the explosions; never the battle generator.
double scatter() { return platform::ScreenRandom::shared().spread(30); }
}  // namespace

void Ability::finish(int loser) {
    if (finished_) return;
    finished_ = true;
    loser_ = loser;
    B_d::end(true);
    if (bat.hand_touch_release) bat.hand_touch_release();
    if (SoundManagerS* sound = Toolkit::sound()) sound->tweenVolume("battle", 0, 1);

    const bool draw = loser == -1;
    if (draw || loser == 0 || loser == 1) {
        for (int s = 0; s < 2; ++s)
            if (Player_sprite* avatar = B_d::avatar(s)) avatar->end_face(!draw && s != loser);
        for (int s = 0; s < 2; ++s) {
            if (!draw && s != loser) continue;
            const Place& at = p_A[static_cast<std::size_t>(s)][3];
            smoke(at);
            if (effect) {
                effect->make_delay(0.3, "explosion", at.x + scatter(), at.y + scatter(), 4);
                for (const double t : {0.05, 0.1, 0.15})
                    effect->make_delay(t, "explosion", at.x + scatter(), at.y + scatter(), 2);
            }
        }
        const std::pair<double, double> blasts[] = {{0.05, 0.2}, {0.07, 0.3}, {0.12, 0.4}, {0.17, 0.8}};
        for (const auto& [t, volume] : blasts) wait(t, [v = volume] { play_sound("explosion", v); });
        if (!draw && loser != B_d::player())
            wait(0.9, [] { play_sound("win", 0.7); });
        else
            wait(1.4, [] { play_sound("lose", 1.4); });
    }

    if (Board_env::replay()) {
        B_d::turn_selectable_start(true);
        B_d::make_switch(false);
        B_d::message_change(draw ? 107 : 106, false, 1 - loser);
        S_d::exe(false);
        return;
    }
    if (bat.game_end_remove) bat.game_end_remove();
    if (bat.game_end) bat.game_end(loser);
}

void Ability::surrender() {
    if (surrendering_ || finished_) return;
    surrendering_ = true;
    if (bat.game_end_remove) bat.game_end_remove();
    B_d::end(true);
    wait(surrender_pause, [this] { surrender_2(); });
}

void Ability::surrender_2() {
    if (finished_) return;  // the battle ended meanwhile; the surrender is not logged
    const int local = B_d::player();
    const bool local_gave_up = B_d::surrender()[static_cast<std::size_t>(local & 1)];
    B_d::message_change(local_gave_up ? 34 : 33, true);
    if (!B_d::phase().is_array()) B_d::phase(Value::array());
    B_d::phase().push_back(Value::array({14, local}));
    finish(local_gave_up ? local : 1 - local);
}

}  // namespace kolvex
