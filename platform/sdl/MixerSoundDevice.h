#pragma once
// The SDL2_mixer sound device. Every sound, music included, is a decoded chunk played on a mixer
// channel, so two music titles can cross-fade. Channel completion is found by polling the mixer in
// pump() rather than through the mixer's callback, which runs on the audio thread; a mixer channel
// that the mixer hands out again has ended its previous playing, which is reported then.
#include <map>
#include <memory>
#include <vector>

#include "platform/sound/SoundDevice.h"

struct Mix_Chunk;

namespace kolvex::platform {

class MixerSoundDevice : public SoundDevice {
public:
    // Opens audio; null when no audio device can be opened (the game then runs silent).
    static std::unique_ptr<MixerSoundDevice> open();
    ~MixerSoundDevice() override;
    MixerSoundDevice(const MixerSoundDevice&) = delete;
    MixerSoundDevice& operator=(const MixerSoundDevice&) = delete;

    bool audible() const override { return true; }
    SoundPtr load(const std::string& path) override;
    ChannelId play(const SoundPtr& sound, int repetitions) override;
    void set_transform(ChannelId channel, SoundTransform transform) override;
    SoundTransform transform(ChannelId channel) const override;
    void stop(ChannelId channel) override;
    bool is_playing(ChannelId channel) const override;
    void effect_load(const std::string& path) override;
    void effect_play(int id, double left, double right) override;
    void pump() override;

private:
    MixerSoundDevice() = default;
    struct Playing {
        int mixer_channel;
        SoundPtr sound;  // keeps the chunk alive while it plays
        SoundTransform transform;
    };
    void apply(int mixer_channel, double left, double right);
    void retire_mixer_channel(int mixer_channel);

    std::map<ChannelId, Playing> playing_;
    std::vector<ChannelId> finished_;
    std::vector<SoundPtr> effects_;  // index id - 1; null when its file could not be decoded
    std::vector<int> pending_loads_;
    ChannelId next_id_ = 1;
};

}  // namespace kolvex::platform
