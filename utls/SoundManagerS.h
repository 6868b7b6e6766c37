#pragma once
// SoundManagerS: the game's one player of music and effect sounds, created by the title screen and
// kept in S_d. Scenes play by name. Registered sounds play on device channels with volume, pan,
// fades and mute; an effect that is not registered goes to the device's low-latency effect player,
// which loads it on its first request. The player's two saved switches (music on, effects on) are
// honoured except while no save record exists yet. Misuse (removing an unknown name, asking for the
// volume or channel of a name that is not playing) throws SoundManagerError.
// Main thread only; channel completions and load reports arrive through the device's pump().
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/sound/SoundDevice.h"
#include "utls/SoundClock.h"

namespace kolvex {

class SoundManagerError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// The switches the manager reads before it plays or fades.
struct SoundSwitches {
    bool none_save = false;  // no save record yet: the saved switches are ignored
    bool bgm_on = true;
    bool se_on = true;
};

class SoundManagerS {
public:
    struct Record {
        platform::ChannelId channel = 0;
        platform::SoundPtr sound;
        double volume = 0;  // last volume the manager set, 0 when its switch is off; mute not counted
        bool music = false;
        SoundClock::Handle tween = 0;
        SoundClock::Handle pending_stop = 0;  // a cross-fade's stop of this record
    };
    using RecordPtr = std::shared_ptr<Record>;

    // The game's manager: the thread's sound device (SDL2_mixer, or silent when the application
    // is headless or audio cannot open), the application's animation clock, the switches of
    // S_d's save record, and the low-latency path unless the platform preloads effects (iOS and
    // Android 4). It also becomes the asset stores' sound loader and plays the frame clips'
    // sounds, and pumps the device once a frame.
    SoundManagerS();
    // `switches` is read at every play and fade; `low_latency` is false on the platforms that
    // preload every effect (there an unregistered effect plays nothing).
    SoundManagerS(platform::SoundDevice& device, SoundClock& clock, std::function<SoundSwitches()> switches,
                  bool low_latency = true);
    ~SoundManagerS();
    SoundManagerS(const SoundManagerS&) = delete;
    SoundManagerS& operator=(const SoundManagerS&) = delete;

    void addSound(const std::string& name, platform::SoundPtr sound, bool music = false);
    // A sound handed out by an asset store (made by the loader this manager installed).
    void addSound(const std::string& name, std::shared_ptr<void> store_sound, bool music = false);
    void removeSound(const std::string& name);
    bool soundIsAdded(const std::string& name) const;
    bool soundIsPlaying(const std::string& name) const;

    void playSound(const std::string& name, double volume = 1, int repetitions = 1, double pan = 0);
    void stopSound(const std::string& name);
    void stopAllSounds();
    void setVolume(const std::string& name, double volume);
    void tweenVolume(const std::string& name, double volume = 0, double seconds = 2);
    void crossFade(const std::string& out_name, const std::string& in_name, double seconds = 2,
                   double in_volume = 1, int in_repetitions = 1);
    void setGlobalVolume(double volume);
    void muteAll(bool mute = true);

    platform::ChannelId getSoundChannel(const std::string& name) const;
    platform::SoundTransform getSoundTransform(const std::string& name) const;
    double getSoundVolume(const std::string& name) const;
    bool isMuted() const { return muted_; }
    void dispose();

    // Registered sounds and whether each is music.
    const std::map<std::string, platform::SoundPtr>& sounds() const { return sounds_; }
    const std::map<std::string, bool>& sounds_bgm() const { return sounds_bgm_; }
    const std::map<std::string, RecordPtr>& currPlayingSounds() const { return playing_; }
    // Effects handed to the low-latency player, in load order (player id = position + 1).
    const std::vector<std::string>& load_list() const { return load_list_; }

    // The 51 effect names the start-up registers where effects are preloaded.
    static std::vector<std::string>& se_array();

    static std::string effect_path(const std::string& name);  // <assets>/sound/se/<name>.mp3
    static std::string music_path(const std::string& name);   // <assets>/sound/bgm/<name>.mp3
    // The asset folder the sound paths are under (the asset stores' default root unless set).
    static void set_asset_root(const std::string& root);

    // The switches as the game keeps them: none_save of S_d, "bgm_on" and "se_on" of the save
    // record (a missing key counts as on).
    static SoundSwitches saved_switches();
    // Whether the platform plays unregistered effects through the low-latency player.
    static bool platform_low_latency();

private:
    void on_finished(platform::ChannelId channel);
    void on_effect_loaded(int id);
    void play_low_latency(const std::string& name, double volume, double pan);
    void play_effect_id(int id, double volume, double pan);
    void tween_record(const RecordPtr& rec, double target, double seconds);
    void stop_tweens(Record& rec);
    void forget(Record& rec);  // stop_tweens and drop a pending cross-fade stop
    void set_channel(const Record& rec, double volume);
    const RecordPtr* find_playing(const std::string& name) const;
    SoundSwitches read_switches() const;
    template <class F>
    void for_each_record(F&& f);

    std::shared_ptr<platform::SoundDevice> owned_device_;
    std::unique_ptr<SoundClock> owned_clock_;
    platform::SoundDevice& device_;
    SoundClock& clock_;
    std::function<SoundSwitches()> switches_;
    bool low_latency_;

    std::map<std::string, platform::SoundPtr> sounds_;
    std::map<std::string, bool> sounds_bgm_;
    std::map<std::string, RecordPtr> playing_;
    // Channels still sounding whose record was replaced or whose sound was removed: no name reaches
    // them any more, but mute, global volume and stopAllSounds must.
    std::vector<RecordPtr> orphans_;
    bool muted_ = false;

    std::vector<std::string> load_list_;
    bool load_in_flight_ = false;
    double pending_volume_ = 0;
    double pending_pan_ = 0;
};

}  // namespace kolvex
