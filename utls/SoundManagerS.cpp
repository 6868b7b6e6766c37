/*
 * Plays named sounds on one sound device and keeps track of their volumes, fades and muting. A
 * registered name plays on a channel whose record sits in playing_; a record displaced by a replay
 * or by unregistering moves to orphans_, where muting and stopping still reach it. An unregistered
 * name takes the low-latency effect path, which loads its file on first use. Fades and delayed
 * stops run on the sound clock and hold weak references to records. The saved switches are read
 * afresh when a sound is played or faded.
 */
#include "utls/SoundManagerS.h"

#include <algorithm>

#include "core/S_d.h"
#include "platform/Log.h"
#include "platform/app/Runtime.h"
#include "platform/display/AssetStore.h"
#include "platform/display/FrameClip.h"
#include "utls/JugglerSoundClock.h"

namespace kolvex {

namespace {

thread_local std::vector<std::string> t_se_array;

// Empty: the asset stores' default root.
std::string& asset_root_override() {
    thread_local std::string root;
    return root;
}

std::string asset_root() {
    const std::string& r = asset_root_override();
    return r.empty() ? platform::AssetStore::default_root() : r;
}

const std::vector<std::string> kEffectNames = {
    "action", "attack", "cancel", "card", "card_sureru", "coin", "death", "decide", "event", "gem_power",
    "samune", "soul", "summon", "turn", "win", "lose", "buying", "card_mekuru", "card_kira",
    "found_opponent", "gem", "deck", "name_kettei", "clear", "save", "present", "battle_start",
    "explosion", "garasu", "bakuha", "sibou", "summon_2", "pi", "move", "cip", "cip_2", "awake", "kira",
    "kira2", "draw", "add", "back", "yaburu", "change", "card_sureru_dai", "vanish", "deathrattle",
    "debuff", "buff", "use", "choice"};

// The thread's sound device, shared by the manager, the store loader and the frame hook.
std::shared_ptr<platform::SoundDevice> thread_device() {
    // The weak pointer lets the device go when its last owner does; a later call then opens a new
    // one.
    thread_local std::weak_ptr<platform::SoundDevice> weak;
    if (auto d = weak.lock()) return d;
    platform::Runtime* app = platform::Runtime::current();
    std::shared_ptr<platform::SoundDevice> d = platform::open_sound_device(!app || app->headless());
    weak = d;
    return d;
}

bool switch_on(const Value& v) {
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number()) return v.get<double>() != 0;
    return true;  // not saved yet: the record's default is on
}

}  // namespace

SoundSwitches SoundManagerS::saved_switches() {
    SoundSwitches sw;
    // With saving off the switches keep their defaults, and the callers here test none_save before
    // they look at the others.
    sw.none_save = S_d::none_save();
    if (sw.none_save) return sw;
    sw.bgm_on = switch_on(S_d::load_data("bgm_on"));
    sw.se_on = switch_on(S_d::load_data("se_on"));
    return sw;
}

bool SoundManagerS::platform_low_latency() {
    const std::string& p = S_d::plathome();
    if (p == "ios") return false;
    // Version "4.4" gives false, while "5.1" or an empty, unknown version gives true.
    if (p == "android" && !S_d::android_os().empty() && S_d::android_os()[0] == '4') return false;
    return true;
}

// The two references bind to the owned device and clock, so the class must declare the owned
// members first: members are built in declaration order, whatever the order of this list.
SoundManagerS::SoundManagerS()
    : owned_device_(thread_device()),
      owned_clock_(std::make_unique<JugglerSoundClock>()),
      device_(*owned_device_),
      clock_(*owned_clock_),
      switches_([] { return saved_switches(); }),
      low_latency_(platform_low_latency()) {
    se_array() = kEffectNames;
    device_.on_finished = [this](platform::ChannelId c) { on_finished(c); };
    device_.on_effect_loaded = [this](int id) { on_effect_loaded(id); };
    // The loader and the clip hook may outlive this manager, so neither captures it: one asks for
    // the thread's device, the other looks up the current manager at the time of the call.
    platform::AssetStore::set_sound_loader([](const std::string& path) -> platform::SoundHandle {
        return thread_device()->load(path);
    });
    platform::FrameClip::set_sound_hook([](const std::string& name) {
        if (const auto& sm = S_d::sound_managers()) sm->playSound(name);
    });
    if (platform::Runtime* app = platform::Runtime::current()) {
        std::weak_ptr<platform::SoundDevice> weak = owned_device_;
        // A weak pointer here keeps the frame hook from holding the device open; once the device
        // is gone the hook does nothing.
        app->add_frame_hook([weak] {
            if (auto d = weak.lock()) d->pump();
        });
    }
}

// The pointer must have been made from a platform::Sound, since the cast does no check at run
// time.
void SoundManagerS::addSound(const std::string& name, std::shared_ptr<void> store_sound, bool music) {
    addSound(name, std::static_pointer_cast<platform::Sound>(store_sound), music);
}

std::vector<std::string>& SoundManagerS::se_array() { return t_se_array; }

void SoundManagerS::set_asset_root(const std::string& root) { asset_root_override() = root; }

std::string SoundManagerS::effect_path(const std::string& name) {
    return asset_root() + "/sound/se/" + name + ".mp3";
}

std::string SoundManagerS::music_path(const std::string& name) {
    return asset_root() + "/sound/bgm/" + name + ".mp3";
}

// Device and clock are borrowed here and must outlive the manager, whose destructor may still call
// both.
SoundManagerS::SoundManagerS(platform::SoundDevice& device, SoundClock& clock,
                             std::function<SoundSwitches()> switches, bool low_latency)
    : device_(device), clock_(clock), switches_(std::move(switches)), low_latency_(low_latency) {
    se_array() = kEffectNames;
    device_.on_finished = [this](platform::ChannelId c) { on_finished(c); };
    device_.on_effect_loaded = [this](int id) { on_effect_loaded(id); };
}

SoundManagerS::~SoundManagerS() {
    dispose();
    // Both callbacks capture this, so they are cleared before the manager goes away.
    device_.on_finished = nullptr;
    device_.on_effect_loaded = nullptr;
}

SoundSwitches SoundManagerS::read_switches() const { return switches_ ? switches_() : SoundSwitches{}; }

// Visits the displaced records as well as the named ones. The callback must not add or remove
// records, which could break the loops.
template <class F>
void SoundManagerS::for_each_record(F&& f) {
    for (auto& [name, rec] : playing_) f(rec);
    for (auto& rec : orphans_) f(rec);
}

// The result points into playing_, so it must not be used after that entry is erased.
const SoundManagerS::RecordPtr* SoundManagerS::find_playing(const std::string& name) const {
    auto it = playing_.find(name);
    return it == playing_.end() ? nullptr : &it->second;
}

void SoundManagerS::stop_tweens(Record& rec) {
    if (rec.tween) clock_.cancel(rec.tween);
    rec.tween = 0;
}

// Cancels both clock jobs of a record. Callers run it before they erase the record, while its
// handles can still be read.
void SoundManagerS::forget(Record& rec) {
    stop_tweens(rec);
    if (rec.pending_stop) clock_.cancel(rec.pending_stop);
    rec.pending_stop = 0;
}

void SoundManagerS::set_channel(const Record& rec, double volume) {
    device_.set_transform(rec.channel, platform::SoundTransform{volume, 0});
}

// ---- registry ----

void SoundManagerS::addSound(const std::string& name, platform::SoundPtr sound, bool music) {
    // Adding a name again changes what later plays use; a channel already playing keeps its own
    // record, which holds the earlier sound.
    sounds_[name] = std::move(sound);
    sounds_bgm_[name] = music;
}

void SoundManagerS::removeSound(const std::string& name) {
    if (!sounds_.count(name)) throw SoundManagerError("The sound you are trying to remove is not in the sound manager");
    sounds_.erase(name);
    sounds_bgm_.erase(name);
    auto it = playing_.find(name);
    if (it != playing_.end()) {
        // The channel plays on to its end; keep it within reach of mute.
        orphans_.push_back(it->second);
        playing_.erase(it);
    }
}

bool SoundManagerS::soundIsAdded(const std::string& name) const { return sounds_.count(name) != 0; }

// A displaced playing does not count, so after removeSound() this is false even while the channel
// plays on.
bool SoundManagerS::soundIsPlaying(const std::string& name) const { return playing_.count(name) != 0; }

// ---- playing ----

void SoundManagerS::playSound(const std::string& name, double volume, int repetitions, double pan) {
    auto reg = sounds_.find(name);
    if (reg == sounds_.end()) {
        play_low_latency(name, volume, pan);
        return;
    }
    const platform::ChannelId channel = device_.play(reg->second, repetitions);
    if (!channel) return;  // no free channel: dropped, as a sound the runtime cannot start

    const SoundSwitches sw = read_switches();
    const bool music = sounds_bgm_[name];
    // A sound that is switched off still gets a channel and a record, at volume 0, so
    // setGlobalVolume() can raise it later without a restart.
    double stored = volume;
    if (!sw.none_save && ((music && !sw.bgm_on) || (!music && !sw.se_on))) stored = 0;

    auto rec = std::make_shared<Record>();
    rec->channel = channel;
    rec->sound = reg->second;
    rec->volume = stored;
    rec->music = music;
    // Muting changes what the device gets and leaves the record's volume alone, because
    // muteAll(false) restores from the record.
    device_.set_transform(channel, platform::SoundTransform{muted_ ? 0 : stored, pan});

    auto old = playing_.find(name);
    if (old != playing_.end()) orphans_.push_back(old->second);  // plays on to its end
    playing_[name] = rec;
}

// Drops the record of a channel the device reports as finished, looking among the named ones
// first. Returning right after the erase matters, as the iterator is no longer valid. An unknown
// channel is ignored.
void SoundManagerS::on_finished(platform::ChannelId channel) {
    for (auto it = playing_.begin(); it != playing_.end(); ++it) {
        if (it->second->channel == channel) {
            forget(*it->second);
            playing_.erase(it);
            return;
        }
    }
    for (auto it = orphans_.begin(); it != orphans_.end(); ++it) {
        if ((*it)->channel == channel) {
            forget(**it);
            orphans_.erase(it);
            return;
        }
    }
}

// Stops the latest playing under the name; earlier ones moved to orphans_ play on.
void SoundManagerS::stopSound(const std::string& name) {
    auto it = playing_.find(name);
    if (it == playing_.end()) return;
    forget(*it->second);
    device_.stop(it->second->channel);
    playing_.erase(it);
}

void SoundManagerS::stopAllSounds() {
    for_each_record([this](RecordPtr& rec) {
        forget(*rec);
        device_.stop(rec->channel);
    });
    // Cleared after the walk, because erasing inside it would invalidate its iterators.
    playing_.clear();
    orphans_.clear();
}

// ---- volumes ----

void SoundManagerS::setVolume(const std::string& name, double volume) {
    const RecordPtr* rec = find_playing(name);
    if (!rec) throw SoundManagerError("This sound (id = " + name + " ) is not currently playing");
    (*rec)->volume = volume;
    // While muted the new volume is just stored, and the device gets it at muteAll(false).
    set_channel(**rec, muted_ ? 0 : volume);
}

void SoundManagerS::tween_record(const RecordPtr& rec, double target, double seconds) {
    // A record has one fade at a time, and a new one starts from the volume reached so far. A fade
    // from 1 to 0 over 2 s that is redirected after 1 s goes on from 0.5.
    stop_tweens(*rec);
    std::weak_ptr<Record> weak = rec;
    rec->tween = clock_.tween(rec->volume, target, seconds, [this, weak](double v) {
        auto r = weak.lock();
        if (!r) return;
        r->volume = v;
        // The stored volume keeps moving while muted, so unmuting picks up where the fade has got
        // to.
        if (!muted_) set_channel(*r, v);
    });
}

// Does nothing when music is switched off in the saved settings or when the name is not playing;
// unlike setVolume() it does not throw.
void SoundManagerS::tweenVolume(const std::string& name, double volume, double seconds) {
    const SoundSwitches sw = read_switches();
    if (!sw.none_save && !sw.bgm_on) return;
    const RecordPtr* rec = find_playing(name);
    if (!rec) return;
    // A new fade decides the sound's fate: a cross-fade's pending stop of it no longer applies.
    if ((*rec)->pending_stop) clock_.cancel((*rec)->pending_stop);
    (*rec)->pending_stop = 0;
    tween_record(*rec, volume, seconds);
}

void SoundManagerS::crossFade(const std::string& out_name, const std::string& in_name, double seconds,
                              double in_volume, int in_repetitions) {
    // Starts silent so that the fade below brings it in. A sound already playing fades from its
    // current volume instead.
    if (!soundIsPlaying(in_name)) playSound(in_name, 0, in_repetitions);
    tweenVolume(out_name, 0, seconds);
    tweenVolume(in_name, in_volume, seconds);
    // The stop is booked after the fades, because tweenVolume() cancels a pending stop and would
    // take this one with it.
    const RecordPtr* out = find_playing(out_name);
    if (!out) return;
    // The stop belongs to this playing of the outgoing sound: a later fade of the same record
    // (fading it back in) cancels it, and a new playing under the name is not touched.
    RecordPtr rec = *out;
    std::weak_ptr<Record> weak = rec;
    // An older stop can still be pending here when tweenVolume() returned early because music is
    // switched off.
    if (rec->pending_stop) clock_.cancel(rec->pending_stop);
    rec->pending_stop = clock_.delayed_call(seconds, [this, weak, out_name] {
        auto r = weak.lock();
        if (!r) return;
        // The call has fired, so its handle is cleared before stopSound() could try to cancel it.
        r->pending_stop = 0;
        const RecordPtr* now = find_playing(out_name);
        if (now && *now == r) stopSound(out_name);
    });
}

// Applies one volume to named and displaced records alike, with 0 for a kind that is switched off.
// Effects and music above 0 jump to it, while music resting at 0 fades in over 1 s. With volume
// 0.8 and both switches on, a track at 0.3 is set to 0.8 at once, and a track at 0 climbs there.
void SoundManagerS::setGlobalVolume(double volume) {
    const SoundSwitches sw = read_switches();
    if (sw.none_save) return;
    for_each_record([&](RecordPtr& rec) {
        stop_tweens(*rec);
        double v = 0;
        if (rec->music && rec->volume == 0) {
            rec->volume = 0;
            set_channel(*rec, 0);
            if (sw.bgm_on) tween_record(rec, volume, 1);
            return;
        }
        if (rec->music) v = sw.bgm_on ? volume : 0;
        else v = sw.se_on ? volume : 0;
        rec->volume = v;
        set_channel(*rec, v);
    });
}

void SoundManagerS::muteAll(bool mute) {
    if (mute == muted_) return;
    // The records keep their volumes, so a sound at 0.6 goes to 0 on the device and returns to
    // 0.6.
    for_each_record([&](RecordPtr& rec) { set_channel(*rec, mute ? 0 : rec->volume); });
    muted_ = mute;
}

// ---- queries ----

platform::ChannelId SoundManagerS::getSoundChannel(const std::string& name) const {
    const RecordPtr* rec = find_playing(name);
    if (!rec)
        throw SoundManagerError(
            "You are trying to get a non-existent soundChannel. Play the sound first in order to assign a "
            "channel.");
    return (*rec)->channel;
}

// Asks the device, so while muted the answer can differ from getSoundVolume(), which reads the
// record.
platform::SoundTransform SoundManagerS::getSoundTransform(const std::string& name) const {
    const RecordPtr* rec = find_playing(name);
    if (!rec)
        throw SoundManagerError(
            "You are trying to get a non-existent soundTransform. Play the sound first in order to assign a "
            "transform.");
    return device_.transform((*rec)->channel);
}

double SoundManagerS::getSoundVolume(const std::string& name) const {
    const RecordPtr* rec = find_playing(name);
    if (!rec)
        throw SoundManagerError(
            "You are trying to get a non-existent volume. Play the sound first in order to assign a volume.");
    return (*rec)->volume;
}

void SoundManagerS::dispose() {
    // Nothing can reach a dropped record's channel any more, so it is stopped rather than left on.
    stopAllSounds();
    // load_list_ is left as it is, since the effect ids are counted from it.
    sounds_.clear();
    sounds_bgm_.clear();
}

// ---- low-latency effects ----

void SoundManagerS::play_effect_id(int id, double volume, double pan) {
    // An effect gets no record, so muteAll() and stopAllSounds() do not reach it once it has
    // started; muting is tested at this moment.
    if (muted_ || volume <= 0) return;
    double left = 0, right = 0;
    platform::pan_to_left_right(volume, pan, left, right);
    device_.effect_play(id, left, right);
}

void SoundManagerS::play_low_latency(const std::string& name, double volume, double pan) {
    if (!low_latency_) return;
    const SoundSwitches sw = read_switches();
    if (!sw.none_save && !sw.se_on) return;
    auto known = std::find(load_list_.begin(), load_list_.end(), name);
    // An effect's id is its place in load_list_ plus 1, so the third name loaded has id 3. This
    // relies on the device numbering loads from 1 in the order asked, so names must not be removed
    // or reordered.
    if (known != load_list_.end()) {
        // Loaded before: plays at once, also while another effect is loading.
        play_effect_id(static_cast<int>(known - load_list_.begin()) + 1, volume, pan);
        return;
    }
    if (load_in_flight_) return;  // one load at a time; a new effect asked for meanwhile is skipped
    const std::string path = effect_path(name);
    // Tested before the name joins load_list_: an entry without a load behind it would put later
    // names out of step with their ids.
    if (!device_.file_exists(path)) return;
    // Flag, volume, pan and name are in place before effect_load(), so a load reported during that
    // call would be handled correctly too.
    load_in_flight_ = true;
    pending_volume_ = volume;
    pending_pan_ = pan;
    load_list_.push_back(name);
    device_.effect_load(path);
}

// Plays the waiting effect with the volume and pan of the request that started the load. A report
// with no load in flight is ignored, and clearing the flag lets the next new effect load.
void SoundManagerS::on_effect_loaded(int id) {
    if (!load_in_flight_) return;
    load_in_flight_ = false;
    play_effect_id(id, pending_volume_, pending_pan_);
}

}  // namespace kolvex
