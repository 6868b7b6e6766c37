#pragma once
// A frame clip: an image that steps through a list of textures at a fixed rate (the clock's unless
// told otherwise). Put it on the animation clock (Juggler::add) and play() it. Frames count from 0.
// Actions can be tied to frames: a function (add_frame_action) and a sound by name
// (set_frame_sound, played through the hook the sound layer installs); they run each time that
// frame is shown, including frame 0 at play(). A clip that does not loop stops on its last frame
// and then calls its completion callback once. Disposing it takes it off the clock.
#include <functional>
#include <string>
#include <vector>

#include "platform/clock/Animatable.h"
#include "platform/clock/Frame_rate.h"
#include "platform/display/Image.h"

namespace kolvex::platform {

class FrameClip : public Image, public Animatable {
public:
    using SoundHook = std::function<void(const std::string& sound_name)>;

    // An empty frame list makes a clip that shows nothing and completes at once when played.
    explicit FrameClip(std::vector<TexturePtr> frames, double fps = frames_per_second);

    // The sound layer sets this once; frame sounds are dropped (silently) while it is unset.
    static void set_sound_hook(SoundHook hook);

    int num_frames() const { return static_cast<int>(frames_.size()); }
    int current_frame() const { return current_; }
    // Shows frame `index` (clamped) without running its actions.
    void set_current_frame(int index);
    double fps() const { return fps_; }
    void set_fps(double fps);
    bool loop = true;

    void play();   // from the current frame; runs that frame's actions when starting afresh
    void pause();
    void stop();   // pauses and rewinds to frame 0
    bool is_playing() const { return playing_; }
    bool is_complete() const { return complete_; }

    void add_frame_action(int frame, std::function<void()> action);
    void set_frame_sound(int frame, std::string sound_name);
    // Called once when a non-looping clip has shown its last frame for its full duration.
    void on_complete(std::function<void()> fn) { on_complete_ = std::move(fn); }

    void advance_time(double seconds) override;
    bool finished() const override { return disposed(); }
    void dispose() override;

private:
    void show(int index, bool run_actions);
    std::vector<TexturePtr> frames_;
    double fps_;
    std::int64_t frame_micros_;
    std::int64_t elapsed_ = 0;  // microseconds into the current frame
    int current_ = 0;
    bool playing_ = false;
    bool complete_ = false;
    bool fresh_ = true;
    std::vector<std::vector<std::function<void()>>> actions_;
    std::vector<std::string> sounds_;
    std::function<void()> on_complete_;
};

}  // namespace kolvex::platform
