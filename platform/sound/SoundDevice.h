#pragma once
// The sound output the game plays through: channels with volume and pan for loaded sounds, and a
// low-latency effect player that loads effect files on request. Two implementations: SDL2_mixer
// (MixerSoundDevice) and a silent, recording one for headless runs and tests (NullSoundDevice).
// Main thread only. Events (a channel finished, an effect load finished) are delivered by pump(),
// which the frame loop calls once per frame, so they always arrive between frames.
#include <functional>
#include <memory>
#include <string>

namespace kolvex::platform {

// A decoded sound, ready to play on any number of channels at once.
struct Sound {
    virtual ~Sound() = default;
    std::string path;
    double seconds = 0;  // length of one repetition; 0 when unknown
};
using SoundPtr = std::shared_ptr<Sound>;

// Handle of one playing of a sound; 0 is "no channel". Handles are never reused.
using ChannelId = long long;

struct SoundTransform {
    double volume = 1;  // 0 to 1 (values above 1 are played at 1)
    double pan = 0;     // -1 left to 1 right
};

class SoundDevice {
public:
    virtual ~SoundDevice() = default;

    // True when sound actually reaches a speaker (false for the silent device).
    virtual bool audible() const = 0;

    // Decodes a sound file; null when it cannot be read.
    virtual SoundPtr load(const std::string& path) = 0;
    // Starts a sound from its beginning, played `repetitions` times in all (at least once), at full
    // volume and centred. 0 when no channel is free.
    virtual ChannelId play(const SoundPtr& sound, int repetitions) = 0;
    virtual void set_transform(ChannelId channel, SoundTransform transform) = 0;
    // The last transform set on a channel (volume 1, pan 0 for an unknown one).
    virtual SoundTransform transform(ChannelId channel) const = 0;
    // Stops a channel; a stopped channel reports no completion.
    virtual void stop(ChannelId channel) = 0;
    virtual bool is_playing(ChannelId channel) const = 0;

    // Low-latency effect player. Every load call gives exactly one load report, also when the file
    // cannot be decoded (that id then plays nothing); ids count 1, 2, 3 ... in load order.
    virtual void effect_load(const std::string& path) = 0;
    // Plays a loaded effect once with a left and a right volume, each 0 to 1.
    virtual void effect_play(int id, double left, double right) = 0;

    virtual bool file_exists(const std::string& path) const;

    // Delivers the finished channels and the load reports gathered since the last call.
    virtual void pump() = 0;

    std::function<void(ChannelId)> on_finished;
    std::function<void(int)> on_effect_loaded;
};

// The installed audible device when it opens (the display library installs the SDL2_mixer one:
// real or SDL's dummy driver), else the silent one. `headless` forces the silent device (tests,
// the simulator, the screenshot driver).
std::unique_ptr<SoundDevice> open_sound_device(bool headless);

// How open_sound_device opens an audible device (null when none can open); none installed: every
// device is silent. Process-wide; set once at start.
using Sound_opener = std::unique_ptr<SoundDevice> (*)();
void install_sound_opener(Sound_opener opener);

// Left and right volumes of a volume and a pan: the far side falls off linearly with the pan.
void pan_to_left_right(double volume, double pan, double& left, double& right);

}  // namespace kolvex::platform
