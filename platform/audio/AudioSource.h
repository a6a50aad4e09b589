#pragma once
#include <string>

#include "platform/audio/AudioSystem.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Describe.h"

namespace sluice {

/// Plays one clip from an object. With playOnAwake it plays each time it is enabled (its object
/// switched on); switching the object off, disabling or destroying it stops the sound.
/// Pitch, loop and clip changes apply from the next play(); volume and mute at once.
class AudioSource final : public Component {
    SLUICE_COMPONENT(AudioSource)
public:
    ~AudioSource() override;

    /// Starts the clip from its beginning (restarting it if it was playing). Ignored, with a log
    /// line, without a clip or while the source is inactive.
    void play();
    void stop();
    /// True from play() until the clip's length over its pitch has passed (never for a loop) or
    /// it was stopped. A muted source goes on playing silently.
    bool isPlaying() const;

    const SoundRef& clip() const { return clip_; }
    void setClip(SoundRef clip) { clip_ = std::move(clip); }
    void setClip(const std::string& name) { clip_ = SoundRef{name}; }
    float volume() const { return volume_; }
    /// 0 .. 1.
    void setVolume(float volume);
    /// Playback speed: 2 is an octave up and half as long.
    float pitch() const { return pitch_; }
    void setPitch(float pitch) { pitch_ = pitch; }
    bool mute() const { return mute_; }
    void setMute(bool mute);
    bool loop() const { return loop_; }
    void setLoop(bool loop) { loop_ = loop; }
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool on) { playOnAwake_ = on; }

    void onEnable() override;
    void onDisable() override;

private:
    float effectiveVolume() const { return mute_ ? 0.0f : volume_; }
    double now() const;

    SoundRef clip_;
    float volume_ = 1;
    float pitch_ = 1;
    bool mute_ = false;
    bool loop_ = false;
    bool playOnAwake_ = false;

    bool playing_ = false;
    bool playingLoop_ = false;
    double endsAt_ = 0;  // on the silent clock
    AudioSystem::Playback playback_;
};

}  // namespace sluice
