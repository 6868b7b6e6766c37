/*
 * Drives a frame clip from elapsed time. advance_time() adds up microseconds and hands each due
 * frame to show(), which swaps the texture, then plays the frame's sound and runs its actions.
 * Those callbacks may pause, dispose or destroy the clip, so a lifetime token is checked before
 * members are touched again. play(), pause() and stop() only steer the flags that advance_time()
 * and show() work from.
 */
#include "platform/display/FrameClip.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/clock/Juggler.h"

namespace kolvex::platform {

namespace {
FrameClip::SoundHook& sound_hook() {
    static FrameClip::SoundHook hook;
    return hook;
}
// 50 fps gives 20000 microseconds, 30 fps gives 33333. Zero, negative, NaN and infinite rates
// count as 50, and the floor of 1 guarantees that the loop in advance_time() makes progress.
std::int64_t micros_per_frame(double fps) {
    if (!(fps > 0) || !std::isfinite(fps)) fps = 50.0;
    return std::max<std::int64_t>(1, std::llround(1e6 / fps));
}
}  // namespace

void FrameClip::set_sound_hook(SoundHook hook) { sound_hook() = std::move(hook); }

// The Image base is built first, so it reads the front texture before the list is moved away.
FrameClip::FrameClip(std::vector<TexturePtr> frames, double fps)
    : Image(frames.empty() ? nullptr : frames.front()),
      frames_(std::move(frames)),
      fps_(fps > 0 ? fps : 50.0),
      frame_micros_(micros_per_frame(fps)),
      actions_(frames_.size()),
      sounds_(frames_.size()) {}

void FrameClip::set_fps(double fps) {
    fps_ = fps > 0 ? fps : 50.0;
    frame_micros_ = micros_per_frame(fps_);
}

void FrameClip::set_current_frame(int index) {
    if (frames_.empty()) return;
    current_ = std::clamp(index, 0, num_frames() - 1);
    elapsed_ = 0;
    set_texture(frames_[static_cast<std::size_t>(current_)]);
}

// The index is not clamped here: callers pass one already in range.
void FrameClip::show(int index, bool run_actions) {
    current_ = index;
    set_texture(frames_[static_cast<std::size_t>(index)]);
    if (!run_actions) return;
    const std::weak_ptr<void> alive = lifetime();
    // Copies: an action may dispose the clip or add actions.
    const std::string sound = sounds_[static_cast<std::size_t>(index)];
    const std::vector<std::function<void()>> actions = actions_[static_cast<std::size_t>(index)];
    if (!sound.empty() && sound_hook()) sound_hook()(sound);
    for (const auto& a : actions) {
        // The expiry test must come first, since disposed() reads the object itself.
        if (alive.expired() || disposed()) return;
        if (a) a();
    }
}

void FrameClip::play() {
    if (disposed()) return;
    if (frames_.empty()) {
        if (!complete_) {
            complete_ = true;
            if (on_complete_) {
                auto cb = on_complete_;
                cb();
            }
        }
        return;
    }
    if (playing_) return;
    playing_ = true;
    // Rewinds even if set_current_frame() chose another frame after completion.
    if (complete_) {  // played to its end before: start over
        complete_ = false;
        current_ = 0;
        elapsed_ = 0;
        fresh_ = true;
    }
    // Resuming after pause() skips this, so the current frame's actions do not run twice.
    if (fresh_) {
        fresh_ = false;
        show(current_, true);
    }
}

void FrameClip::pause() { playing_ = false; }

void FrameClip::stop() {
    playing_ = false;
    complete_ = false;
    fresh_ = true;
    if (!frames_.empty()) set_current_frame(0);
}

void FrameClip::add_frame_action(int frame, std::function<void()> action) {
    if (frame < 0 || frame >= num_frames() || !action) return;
    actions_[static_cast<std::size_t>(frame)].push_back(std::move(action));
}

void FrameClip::set_frame_sound(int frame, std::string sound_name) {
    if (frame < 0 || frame >= num_frames()) return;
    sounds_[static_cast<std::size_t>(frame)] = std::move(sound_name);
}

void FrameClip::advance_time(double seconds) {
    if (!playing_ || disposed() || frames_.empty()) return;
    const std::weak_ptr<void> alive = lifetime();
    elapsed_ += Juggler::to_micros(seconds);
    // One long step can cross several frames: 50000 microseconds at 50 fps shows two new frames
    // and carries 10000 over, so no time is lost.
    while (elapsed_ >= frame_micros_) {
        elapsed_ -= frame_micros_;
        if (current_ + 1 < num_frames()) {
            show(current_ + 1, true);
        } else if (loop) {
            show(0, true);
        } else {
            // The last frame has had its time: finished.
            playing_ = false;
            complete_ = true;
            elapsed_ = 0;
            if (on_complete_) {
                // The copy keeps the callback alive while it runs, even if it disposes the clip
                // and clears on_complete_.
                auto cb = on_complete_;
                cb();
            }
            return;
        }
        if (alive.expired() || disposed() || !playing_) return;
    }
}

void FrameClip::dispose() {
    playing_ = false;
    // Drops the actions but keeps one empty slot per frame, so indexing by frame stays valid.
    actions_.assign(frames_.size(), {});
    on_complete_ = nullptr;
    Image::dispose();
}

}  // namespace kolvex::platform
