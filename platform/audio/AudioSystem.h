#pragma once
#include <array>
#include <cstdint>

#include "platform/engine/EngineModule.h"

namespace sluice {

class AudioClip;

/// The sound output: SDL2_mixer when there is a device, else silence that keeps the same state
/// (a sound still "plays" for its length over its pitch, in unscaled time). One per Application;
/// AudioSources reach it through current(). Main thread only.
class AudioSystem final : public EngineModule {
public:
    /// Mixer channels at most (more are allocated as needed, up to this).
    static constexpr int kMaxChannels = 256;

    /// A sound started on the mixer, or on the silent clock when `channel` is -1.
    struct Playback {
        int channel = -1;
        std::uint32_t serial = 0;   // which start on that channel
        std::uint32_t system = 0;   // which AudioSystem started it
    };

    /// With `withDevice`, opens the default output; when that fails, logs one line and runs silent.
    explicit AudioSystem(bool withDevice);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// The live one, or nullptr.
    static AudioSystem* current();
    bool hasDevice() const { return device_; }

    /// The app went to the background: the mixer and the silent clock stop until resumed.
    /// AudioSources forward Application::notifyAppPause here.
    void setPaused(bool paused);
    bool paused() const { return paused_; }

    /// Seconds of unscaled time during which the audio was not paused; silent sounds end by it.
    double clock() const;

    // Used by AudioSource.
    /// Starts `clip` on a free channel; channel -1 when there is no device or no channel.
    Playback start(AudioClip& clip, float pitch, float volume, bool loop);
    /// True while a mixer playback is still sounding (never true for channel -1).
    bool sounding(const Playback& p) const;
    void stop(const Playback& p);
    /// 0 .. 1.
    void setVolume(const Playback& p, float volume);
    /// Mixer channels sounding now (tests).
    int soundingCount() const;

    void beginFrame() override;
    /// The whole mixer pauses with the app, whether or not a source is alive.
    void appPaused(bool paused) override { setPaused(paused); }

private:
    bool owns(const Playback& p) const;

    bool device_ = false;
    bool sdlInitHere_ = false;
    bool paused_ = false;
    double pausedSeconds_ = 0;
    int channels_ = 0;
    std::uint32_t id_;
    std::array<std::uint32_t, kMaxChannels> starts_{};  // starts per channel, main thread only
};

}  // namespace sluice
