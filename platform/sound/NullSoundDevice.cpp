/*
 * Simulates channels in memory against a clock that only advance() moves. play() works out when a
 * channel ends, advance() and finish() move ended channels to a waiting list, and pump() reports
 * that list and the effect loads. Callbacks run only from pump().
 */
#include "platform/sound/NullSoundDevice.h"

#include <algorithm>
#include <filesystem>

namespace kolvex::platform {

SoundPtr NullSoundDevice::make_sound(const std::string& name, double seconds) {
    auto s = std::make_shared<Sound>();
    s->path = name;
    s->seconds = seconds;
    return s;
}

bool NullSoundDevice::file_exists(const std::string& path) const {
    if (std::find(files_.begin(), files_.end(), path) != files_.end()) return true;
    return SoundDevice::file_exists(path);
}

SoundPtr NullSoundDevice::load(const std::string& path) {
    if (!file_exists(path)) return nullptr;
    // The sound gets length 0, so its channel plays until stop() or finish() unless a test sets a
    // length.
    return make_sound(path);
}

ChannelId NullSoundDevice::play(const SoundPtr& sound, int repetitions) {
    if (!sound) return 0;
    if (refuse_ > 0) {
        --refuse_;
        return 0;
    }
    Channel c;
    c.sound = sound;
    // With the clock at 10, a 2-second sound played 3 times ends at 16; zero or negative
    // repetitions count as one.
    if (sound->seconds > 0) c.ends_at = now_ + sound->seconds * std::max(repetitions, 1);
    const ChannelId id = next_id_++;
    channels_[id] = c;
    return id;
}

void NullSoundDevice::set_transform(ChannelId channel, SoundTransform transform) {
    auto it = channels_.find(channel);
    if (it != channels_.end()) it->second.transform = transform;
}

SoundTransform NullSoundDevice::transform(ChannelId channel) const {
    auto it = channels_.find(channel);
    return it == channels_.end() ? SoundTransform{} : it->second.transform;
}

void NullSoundDevice::stop(ChannelId channel) { channels_.erase(channel); }

bool NullSoundDevice::is_playing(ChannelId channel) const { return channels_.count(channel) != 0; }

int NullSoundDevice::playing_count() const { return static_cast<int>(channels_.size()); }

void NullSoundDevice::effect_load(const std::string& path) {
    effect_loads_.push_back(path);
    // The count after adding is the id: 1 for the first path, 2 for the second.
    pending_loads_.push_back(static_cast<int>(effect_loads_.size()));
}

void NullSoundDevice::effect_play(int id, double left, double right) {
    effect_plays_.push_back({id, left, right});
}

void NullSoundDevice::advance(double seconds) {
    now_ += seconds;
    for (auto it = channels_.begin(); it != channels_.end();) {
        if (it->second.ends_at > 0 && it->second.ends_at <= now_) {
            finished_.push_back(it->first);
            it = channels_.erase(it);
        } else {
            ++it;
        }
    }
}

void NullSoundDevice::finish(ChannelId channel) {
    // A channel that is unknown or already gone is not reported.
    if (channels_.erase(channel)) finished_.push_back(channel);
}

void NullSoundDevice::pump() {
    std::vector<ChannelId> done;
    // Swapping the list out first lets a callback finish further channels; those wait for the next
    // pump().
    done.swap(finished_);
    for (ChannelId c : done)
        if (on_finished) on_finished(c);
    // Held loads stay queued, and the first pump() after the hold is lifted reports them in load
    // order.
    if (hold_loads_) return;
    std::vector<int> loads;
    loads.swap(pending_loads_);
    for (int id : loads)
        if (on_effect_loaded) on_effect_loaded(id);
}

}  // namespace kolvex::platform
