#include "platform/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClips.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace sluice {
namespace {
AudioSystem* g_current = nullptr;
std::uint32_t g_nextId = 1;

// Ends per channel. The mixer calls onChannelDone on its audio thread (or inside Mix_HaltChannel);
// it only counts, and the main thread compares the count with its own count of starts.
std::array<std::atomic<std::uint32_t>, AudioSystem::kMaxChannels> g_ends;

void SDLCALL onChannelDone(int channel) {
    if (channel >= 0 && channel < AudioSystem::kMaxChannels)
        g_ends[channel].fetch_add(1, std::memory_order_release);
}

int mixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

AudioSystem::AudioSystem(bool withDevice) : id_(g_nextId++) {
    g_current = this;
    if (!withDevice) return;
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::write(std::string("Audio: no sound device (") + SDL_GetError() + "), playing silently");
            return;
        }
        sdlInitHere_ = true;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::write(std::string("Audio: no sound device (") + Mix_GetError() + "), playing silently");
        if (sdlInitHere_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        sdlInitHere_ = false;
        return;
    }
    device_ = true;
    for (auto& e : g_ends) e.store(0);
    channels_ = Mix_AllocateChannels(32);
    Mix_ChannelFinished(onChannelDone);
    // Clips read while silent get their mixer data on first play.
    AudioClips::releaseChunks();
}

AudioSystem::~AudioSystem() {
    if (device_) {
        Mix_HaltChannel(-1);
        Mix_ChannelFinished(nullptr);
        AudioClips::releaseChunks();  // chunks belong to this device
        Mix_CloseAudio();
        if (sdlInitHere_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (g_current == this) g_current = nullptr;
}

AudioSystem* AudioSystem::current() { return g_current; }

void AudioSystem::setPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    if (!device_) return;
    if (paused) Mix_Pause(-1);
    else Mix_Resume(-1);
}

double AudioSystem::clock() const { return Time::unscaledTime() - pausedSeconds_; }

void AudioSystem::beginFrame() {
    if (paused_) pausedSeconds_ += Time::unscaledDeltaTime();
}

AudioSystem::Playback AudioSystem::start(AudioClip& clip, float pitch, float volume, bool loop) {
    Playback p;
    p.system = id_;
    if (!device_) return p;
    Mix_Chunk* chunk = clip.chunk(pitch);
    if (!chunk) return p;
    int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    while (ch < 0 && channels_ < kMaxChannels && Mix_Playing(-1) >= channels_) {  // all busy: add more
        channels_ = Mix_AllocateChannels(std::min(channels_ * 2, kMaxChannels));
        ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    if (ch < 0 || ch >= kMaxChannels) {
        if (ch >= 0) Mix_HaltChannel(ch);
        Log::write("Audio: no free channel for " + clip.name());
        return p;
    }
    Mix_Volume(ch, mixerVolume(volume));
    if (paused_) Mix_Pause(ch);  // a new channel starts unpaused
    p.channel = ch;
    p.serial = ++starts_[ch];
    return p;
}

bool AudioSystem::owns(const Playback& p) const {
    return device_ && p.system == id_ && p.channel >= 0 && starts_[p.channel] == p.serial;
}

bool AudioSystem::sounding(const Playback& p) const {
    // Every start on a channel ends exactly once; ours is over once the ends caught up with it.
    return owns(p) && g_ends[p.channel].load(std::memory_order_acquire) < p.serial;
}

void AudioSystem::stop(const Playback& p) {
    if (sounding(p)) Mix_HaltChannel(p.channel);
}

void AudioSystem::setVolume(const Playback& p, float volume) {
    if (sounding(p)) Mix_Volume(p.channel, mixerVolume(volume));
}

int AudioSystem::soundingCount() const { return device_ ? Mix_Playing(-1) : 0; }

}  // namespace sluice
