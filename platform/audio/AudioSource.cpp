/*
 * Plays one clip for a game object and answers whether it is still sounding. With a mixer channel
 * the AudioSystem decides that; without one, a clock is compared with the end time worked out in
 * play(), so game logic waiting for a sound still works in silence.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClips.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace sluice {

SLUICE_DESCRIBE(AudioSource) {
    d.field("clip", &AudioSource::clip_);
    d.field("volume", &AudioSource::volume_);
    d.field("pitch", &AudioSource::pitch_);
    d.field("mute", &AudioSource::mute_);
    d.field("loop", &AudioSource::loop_);
    d.field("playOnAwake", &AudioSource::playOnAwake_);
    d.op("Play", &AudioSource::play);
    d.op("Stop", &AudioSource::stop);
}

AudioSource::~AudioSource() {
    // Normally onDisable has stopped it already; a source torn down without hooks must not ring on.
    if (AudioSystem* s = AudioSystem::current()) s->stop(playback_);
}

double AudioSource::now() const {
    AudioSystem* s = AudioSystem::current();
    return s ? s->clock() : Time::unscaledTime();
}

// Stops the old sound first, so a call refused below still silences this source.
void AudioSource::play() {
    stop();
    if (clip_.empty()) {
        Log::write("Audio: " + object().path() + " has no clip to play");
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::write("Audio: " + object().path() + " is inactive, " + clip_.name + " not played");
        return;
    }
    AudioClip* clip = AudioClips::get(clip_.name);
    if (!clip) return;
    playing_ = true;
    // Remembers how this play was started; changing loop_ afterwards does not alter it.
    playingLoop_ = loop_;
    // A 3 second clip at pitch 1.5 ends after 2 seconds. The clamp keeps the divisor above zero.
    endsAt_ = now() + clip->length() / AudioClip::clampPitch(pitch_);
    if (AudioSystem* s = AudioSystem::current()) playback_ = s->start(*clip, pitch_, effectiveVolume(), loop_);
}

void AudioSource::stop() {
    if (AudioSystem* s = AudioSystem::current()) s->stop(playback_);
    playback_ = {};
    playing_ = false;
}

bool AudioSource::isPlaying() const {
    if (!playing_) return false;
    if (playback_.channel >= 0) {
        AudioSystem* s = AudioSystem::current();
        return s && s->sounding(playback_);
    }
    // A silent loop never ends by the clock, only through stop().
    return playingLoop_ || now() < endsAt_;
}

void AudioSource::setVolume(float volume) {
    volume_ = volume;
    if (AudioSystem* s = AudioSystem::current()) s->setVolume(playback_, effectiveVolume());
}

// Changes only the volume, so a muted sound keeps running and is heard from its current position
// when unmuted.
void AudioSource::setMute(bool mute) {
    mute_ = mute;
    if (AudioSystem* s = AudioSystem::current()) s->setVolume(playback_, effectiveVolume());
}

void AudioSource::onEnable() {
    if (playOnAwake_) play();
}

// The position is not kept: enabling again starts from the beginning, and only with playOnAwake_.
void AudioSource::onDisable() { stop(); }

}  // namespace sluice
