#pragma once
// The silent sound device of headless runs: it keeps every channel's state as a real device would,
// so the sound manager behaves the same, and it records what was asked of it so tests can check
// volumes, pans and effect plays. Channels of a sound with a known length finish when advance()
// has moved time past their end; others play until stopped or finished by a test.
#include <map>
#include <vector>

#include "platform/sound/SoundDevice.h"

namespace kolvex::platform {

class NullSoundDevice : public SoundDevice {
public:
    struct EffectPlay {
        int id;
        double left;
        double right;
    };

    bool audible() const override { return false; }
    SoundPtr load(const std::string& path) override;
    ChannelId play(const SoundPtr& sound, int repetitions) override;
    void set_transform(ChannelId channel, SoundTransform transform) override;
    SoundTransform transform(ChannelId channel) const override;
    void stop(ChannelId channel) override;
    bool is_playing(ChannelId channel) const override;
    void effect_load(const std::string& path) override;
    void effect_play(int id, double left, double right) override;
    bool file_exists(const std::string& path) const override;
    void pump() override;

    // ---- test and headless hooks ----
    // A sound that is not read from a file; `seconds` 0 plays until stopped.
    static SoundPtr make_sound(const std::string& name, double seconds = 0);
    // Moves the device's clock on; channels whose last repetition ends are reported by pump().
    void advance(double seconds);
    // Ends a channel as if its last repetition had finished (reported by the next pump()).
    void finish(ChannelId channel);
    // The next `n` play calls find no free channel.
    void refuse_channels(int n) { refuse_ = n; }
    // Paths that file_exists() and load() treat as present, besides real files.
    void add_file(const std::string& path) { files_.push_back(path); }
    void hold_effect_loads(bool hold) { hold_loads_ = hold; }

    const std::vector<std::string>& effect_loads() const { return effect_loads_; }
    const std::vector<EffectPlay>& effect_plays() const { return effect_plays_; }
    int playing_count() const;
    int started_count() const { return static_cast<int>(next_id_ - 1); }

private:
    struct Channel {
        SoundPtr sound;
        SoundTransform transform;
        double ends_at = 0;  // 0: until stopped
    };
    std::map<ChannelId, Channel> channels_;
    std::vector<ChannelId> finished_;
    std::vector<int> pending_loads_;
    std::vector<std::string> effect_loads_;
    std::vector<EffectPlay> effect_plays_;
    std::vector<std::string> files_;
    ChannelId next_id_ = 1;
    double now_ = 0;
    int refuse_ = 0;
    bool hold_loads_ = false;
};

}  // namespace kolvex::platform
