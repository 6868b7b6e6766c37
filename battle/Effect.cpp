#include "battle/Effect.h"

#include "battle/B_d.h"
#include "battle/Board_env.h"
#include "battle/Effect_clips.h"
#include "battle/Gem_sprite.h"
#include "battle/battle_log.h"
#include "platform/clock/Juggler.h"
#include "platform/display/AssetStore.h"
#include "platform/display/FrameClip.h"
#include "platform/display/HueFilter.h"
#include "platform/clock/Frame_rate.h"

namespace kolvex {

namespace {
constexpr double quick_resume_seconds = 0.01;
}

Effect::Effect() { touchable = false; }

void Effect::resume() {
    if (ability_)
        ability_();
    else
        battle_log("an effect clip carried the chain but no rules engine is attached");
}

std::shared_ptr<platform::FrameClip> Effect::make(const std::string& name, double x, double y, double size,
                                                  bool ability, double hue) {
    const effect_clips::Clip_plan plan = effect_clips::plan(name, hue);
    if (plan.pulse_mover_gem) {
        if (const auto& gem = B_d::gem_A[static_cast<std::size_t>(B_d::mover())]) gem->effect();
    }

    std::vector<platform::TexturePtr> frames;
    platform::AssetStore* store = Board_env::effects();
    if (store) frames = store->textures(plan.frames);
    // A missing clip is asked for again at every use (every one in a battle without pictures):
    // it is logged once per store, as the store logs its missing pictures.
    if (frames.empty() && (!store || store->first_report("effect clip", plan.frames)))
        battle_log("effect clip \"" + plan.frames + "\" has no frames");

    const effect_clips::Chain chain =
        effect_clips::chain_rule(plan.name, ability, B_d::same_time_effect(), B_d::stock());
    if (chain != effect_clips::Chain::none) B_d::same_time_effect(true);
    if (chain == effect_clips::Chain::quick) {
        B_d::buff_quick(true);
        Board_env::clock().delayed_call(this, quick_resume_seconds, [this] { resume(); });
    }
    // A clip without frames (missing art, or a battle without pictures) shows nothing and would
    // leave as it is played: only its part in the chain is left, so a missing picture never
    // stalls the chain.
    if (frames.empty()) {
        if (chain == effect_clips::Chain::at_last_frame) resume();
        return nullptr;
    }

    auto clip = std::make_shared<platform::FrameClip>(std::move(frames), platform::frames_per_second);
    clip->loop = false;
    clip->touchable = false;
    if (!plan.sound.empty() && clip->num_frames() > effect_clips::sound_frame)
        clip->set_frame_sound(effect_clips::sound_frame, plan.sound);
    if (plan.hue_degrees != 0) clip->filter = std::make_shared<platform::HueFilter>(hue);
    clip->pivot_x = plan.pivot_x;
    clip->pivot_y = plan.pivot_y;
    clip->scale_x *= size;
    clip->scale_y *= size;
    clip->set_position(x, y);

    // At its last frame the clip leaves; the carrier then resumes the stack. The clip is disposed
    // with the layer when the board goes first, and its action then never runs.
    const bool carries = chain == effect_clips::Chain::at_last_frame;
    platform::FrameClip* raw = clip.get();
    const std::weak_ptr<void> layer_life = lifetime();
    const int last = std::max(0, clip->num_frames() - 1);
    auto done = std::make_shared<bool>(false);
    auto leave = [this, raw, carries, layer_life, done] {
        if (*done) return;
        *done = true;
        raw->remove_from_parent(true);
        if (carries && !layer_life.expired()) resume();
    };
    clip->add_frame_action(last, leave);
    clip->on_complete(leave);

    add_child(clip);
    Board_env::clock().add(clip);
    clip->play();
    return clip;
}

void Effect::make_delay(double time, const std::string& name, double x, double y, double size, bool ability,
                        double hue) {
    Board_env::clock().delayed_call(this, time, [=, this] { make(name, x, y, size, ability, hue); });
}

}  // namespace kolvex
