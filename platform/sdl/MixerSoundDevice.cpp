/*
 * Plays decoded SDL2_mixer chunks and maps the caller's channel ids, which are not reused, to the
 * mixer's channel numbers, which are. An entry in playing_ begins in play and ends in stop, in
 * pump, or when the mixer hands its channel out again. The owner must call pump regularly, because
 * the finished and loaded callbacks run only from there. Effects are decoded ahead and played by
 * number, without a channel id to follow.
 */
#include "platform/sdl/MixerSoundDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Log.h"

namespace kolvex::platform {

namespace {

constexpr int kMixerChannels = 32;

struct ChunkSound : Sound {
    Mix_Chunk* chunk = nullptr;
    ~ChunkSound() override {
        if (chunk) Mix_FreeChunk(chunk);
    }
};

// Null for an empty pointer or another kind of Sound, which play and effect_play then ignore.
Mix_Chunk* chunk_of(const SoundPtr& s) {
    auto* c = dynamic_cast<ChunkSound*>(s.get());
    return c ? c->chunk : nullptr;
}

SoundPtr decode(const std::string& path) {
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        platform::Log::warning("sound", "cannot decode " + path + ": " + Mix_GetError());
        return nullptr;
    }
    auto s = std::make_shared<ChunkSound>();
    s->chunk = chunk;
    s->path = path;
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&freq, &format, &channels) && freq > 0 && channels > 0) {
        const int bytes_per_sample = SDL_AUDIO_BITSIZE(format) / 8;
        // The loader has converted the chunk to the output format, so bytes give the length:
        // 176400 bytes at 44100 Hz, 2 channels and 16 bits last 1 second.
        s->seconds = static_cast<double>(chunk->alen) / (freq * channels * std::max(bytes_per_sample, 1));
    }
    return s;
}

Uint8 to_pan_byte(double v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

}  // namespace

std::unique_ptr<MixerSoundDevice> MixerSoundDevice::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        platform::Log::warning("sound", std::string("no audio subsystem: ") + SDL_GetError() + "; running silent");
        return nullptr;
    }
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        platform::Log::warning("sound", std::string("cannot open audio: ") + Mix_GetError() + "; running silent");
        // Balances the successful SDL_InitSubSystem, as no device will exist whose destructor
        // could do it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kMixerChannels);
    return std::unique_ptr<MixerSoundDevice>(new MixerSoundDevice());
}

MixerSoundDevice::~MixerSoundDevice() {
    // Halt first, so no channel is reading a chunk when the clears below drop its references, and
    // close the audio after that.
    Mix_HaltChannel(-1);
    playing_.clear();
    effects_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SoundPtr MixerSoundDevice::load(const std::string& path) { return decode(path); }

// Called once the mixer has reused a channel. Without it pump would find the channel busy and take
// the old id for still playing.
void MixerSoundDevice::retire_mixer_channel(int mixer_channel) {
    for (auto it = playing_.begin(); it != playing_.end(); ++it) {
        if (it->second.mixer_channel == mixer_channel) {
            finished_.push_back(it->first);
            playing_.erase(it);
            return;
        }
    }
}

ChannelId MixerSoundDevice::play(const SoundPtr& sound, int repetitions) {
    Mix_Chunk* chunk = chunk_of(sound);
    if (!chunk) return 0;
    // The mixer counts extra loops: 3 repetitions pass 2, while 0 or less still plays once.
    const int ch = Mix_PlayChannel(-1, chunk, std::max(repetitions, 1) - 1);
    if (ch < 0) return 0;
    // The mixer only hands out a free channel: whatever we tracked on it has ended.
    retire_mixer_channel(ch);
    const ChannelId id = next_id_++;
    playing_[id] = Playing{ch, sound, SoundTransform{}};
    // Volume and panning stay with a mixer channel, so settings left by an earlier sound are reset
    // to full.
    apply(ch, 1, 1);
    return id;
}

// The louder side sets the volume and the ratio sets the panning: left 0.5 and right 0.25 give
// volume 64 of 128 and pan bytes 255 and 128.
void MixerSoundDevice::apply(int mixer_channel, double left, double right) {
    const double loud = std::max(left, right);
    Mix_Volume(mixer_channel, static_cast<int>(std::lround(std::clamp(loud, 0.0, 1.0) * MIX_MAX_VOLUME)));
    // Silence returns early because the ratios below would divide by zero; 255 on both sides turns
    // panning off.
    if (loud <= 0) {
        Mix_SetPanning(mixer_channel, 255, 255);
        return;
    }
    Mix_SetPanning(mixer_channel, to_pan_byte(left / loud), to_pan_byte(right / loud));
}

void MixerSoundDevice::set_transform(ChannelId channel, SoundTransform transform) {
    auto it = playing_.find(channel);
    if (it == playing_.end()) return;
    it->second.transform = transform;
    double left = 0, right = 0;
    pan_to_left_right(transform.volume, transform.pan, left, right);
    apply(it->second.mixer_channel, left, right);
}

SoundTransform MixerSoundDevice::transform(ChannelId channel) const {
    auto it = playing_.find(channel);
    return it == playing_.end() ? SoundTransform{} : it->second.transform;
}

void MixerSoundDevice::stop(ChannelId channel) {
    auto it = playing_.find(channel);
    if (it == playing_.end()) return;
    Mix_HaltChannel(it->second.mixer_channel);
    // Erased without an entry in finished_, so pump does not report a channel stopped here.
    playing_.erase(it);
}

bool MixerSoundDevice::is_playing(ChannelId channel) const { return playing_.count(channel) != 0; }

void MixerSoundDevice::effect_load(const std::string& path) {
    effects_.push_back(decode(path));
    // The id is the new size, so the first effect is 1. A file that failed to decode still takes
    // its number and is announced, which keeps later ids in step.
    pending_loads_.push_back(static_cast<int>(effects_.size()));
}

void MixerSoundDevice::effect_play(int id, double left, double right) {
    if (id < 1 || static_cast<std::size_t>(id) > effects_.size()) return;
    Mix_Chunk* chunk = chunk_of(effects_[static_cast<std::size_t>(id - 1)]);
    if (!chunk) return;
    const int ch = Mix_PlayChannel(-1, chunk, 0);
    if (ch < 0) return;
    // An effect has no entry of its own, but its channel may still be listed for a sound that
    // ended since the last pump.
    retire_mixer_channel(ch);
    apply(ch, left, right);
}

void MixerSoundDevice::pump() {
    for (auto it = playing_.begin(); it != playing_.end();) {
        if (!Mix_Playing(it->second.mixer_channel)) {
            finished_.push_back(it->first);
            it = playing_.erase(it);
        } else {
            ++it;
        }
    }
    // Callbacks may call play or effect_load, which append to these members; swapping into a local
    // list keeps the loop's iterators valid.
    std::vector<ChannelId> done;
    done.swap(finished_);
    for (ChannelId c : done)
        if (on_finished) on_finished(c);
    std::vector<int> loads;
    loads.swap(pending_loads_);
    for (int id : loads)
        if (on_effect_loaded) on_effect_loaded(id);
}

}  // namespace kolvex::platform
