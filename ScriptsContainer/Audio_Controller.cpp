/*
 * Plays the game's sounds through a few audio sources and steers two of them every frame. Effects
 * are handed out to a pool, while the music's volume is the product of its own level, a fade and a
 * dip. ChangeMusic and PlaySound mostly just record what is wanted, a next track or a dip's end
 * time, and update carries it out. The water loop is driven the same way, with a target level set
 * at intervals and approached frame by frame. Music and water run on unscaled time, so they keep
 * working while the game is paused.
 */
#include "ScriptsContainer/Audio_Controller.h"

#include <algorithm>
#include <cmath>

#include "ScriptsContainer/Liquid.h"
#include "platform/audio/AudioClips.h"
#include "platform/engine/Application.h"
#include "platform/engine/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Random.h"

SLUICE_DESCRIBE(Audio_Controller) {
    d.field("sfxAudioSeed", &Audio_Controller::sfxAudioSeed);
    d.field("bgAudioSeed", &Audio_Controller::bgAudioSeed);
    d.field("lavaAudioSeed", &Audio_Controller::lavaAudioSeed);
    d.field("waterAudioSeed", &Audio_Controller::waterAudioSeed);
    d.field("sfxAudioMultipleSeed", &Audio_Controller::sfxAudioMultipleSeed);
    d.field("lowerOctaveBass", &Audio_Controller::lowerOctaveBass);
    d.field("higherOctaveBass", &Audio_Controller::higherOctaveBass);
    d.field("_stick", &Audio_Controller::_stick);
    d.field("_block", &Audio_Controller::_block);
    d.field("_currencyTokenDrop", &Audio_Controller::_currencyTokenDrop);
    d.field("_missionComplete", &Audio_Controller::_missionComplete);
    d.field("_missionIncomplete", &Audio_Controller::_missionIncomplete);
    d.field("_queenDanger", &Audio_Controller::_queenDanger);
    d.field("_bigKnife", &Audio_Controller::_bigKnife);
    d.field("_enemyInvade", &Audio_Controller::_enemyInvade);
    d.field("_enemyDeath", &Audio_Controller::_enemyDeath);
    d.field("_click", &Audio_Controller::_click);
    d.field("_playerReachTarget", &Audio_Controller::_playerReachTarget);
    d.field("_burnLava", &Audio_Controller::_burnLava);
    d.field("_hurtSound", &Audio_Controller::_hurtSound);
    d.field("_currencyTokensBurn", &Audio_Controller::_currencyTokensBurn);
    d.field("_popup", &Audio_Controller::_popup);
    d.field("_ropeCut", &Audio_Controller::_ropeCut);
    d.field("coinCollectionSounds", &Audio_Controller::coinCollectionSounds);
    d.field("coinsSpreadSounds", &Audio_Controller::coinsSpreadSounds);
    d.op("CoinCollection", &Audio_Controller::CoinCollection);
    d.op("CoinSpreading", &Audio_Controller::CoinSpreading);
}

void Audio_Controller::awake() {
    // The first one carries on through every scene; later copies go away.
    if (Instance && Instance != this) {
        object().destroy();
        return;
    }
    Instance = this;
    sluice::Application::current().scenes().makePersistent(object());
}

void Audio_Controller::onDestroy() {
    // A duplicate removed by awake comes through here as well; the check keeps it from clearing
    // the pointer to the controller that stays.
    if (Instance == this) Instance = nullptr;
}

void Audio_Controller::PlaySound(sluice::SoundRef clip, float volume) {
    sluice::AudioSource* source = nullptr;
    for (auto& s : sfxAudioMultipleSeed)
        if (s && !s->isPlaying()) {
            source = s.get();
            break;
        }
    if (!source) {
        // All busy: the first source is cut off, whichever started first.
        if (sfxAudioMultipleSeed.empty() || !sfxAudioMultipleSeed[0]) return;
        source = sfxAudioMultipleSeed[0].get();
        source->stop();
    }
    // The music steps back while a fanfare plays.
    if (!clip.empty() && (clip == _missionComplete || clip == _missionIncomplete))
        dipUntil_ = std::max(dipUntil_, sluice::Time::unscaledTime() + sluice::AudioClips::length(clip.name));
    // The clip is moved away here, so the fanfare test and the length lookup have to come before
    // it. That test also skips empty clips, because an empty one would equal a fanfare field left
    // unset.
    source->setClip(std::move(clip));
    source->setVolume(volume);
    source->play();
}

void Audio_Controller::ChangeMusic(sluice::SoundRef track) {
    if (!bgAudioSeed || track.empty()) return;
    // The source's own level must be taken before the volume is first changed, since update keeps
    // overwriting it with the faded value. A negative musicVolume_ means not yet taken.
    if (musicVolume_ < 0) musicVolume_ = bgAudioSeed->volume();
    // With nothing playing there is nothing to fade out, so the track starts at once from silence
    // and update raises it.
    if (!bgAudioSeed->isPlaying()) {
        switching_ = false;
        fade_ = 0;
        bgAudioSeed->setVolume(0);
        bgAudioSeed->setClip(std::move(track));
        bgAudioSeed->play();
        return;
    }
    // While a switch is under way the request is compared with the track that is coming, not the
    // one still sounding. If A is fading out for B and A is asked for again, nextTrack_ becomes A,
    // the fade still runs down to silence and A is started afresh.
    if (switching_ ? track == nextTrack_ : track == bgAudioSeed->clip()) return;
    switching_ = true;
    nextTrack_ = std::move(track);
}

// One drop gives 0.35 * (0.25 + 0.75 * 0.158), about 0.13; ten give about 0.22; forty reach the
// cap of 0.35, and more drops add nothing.
float Audio_Controller::WaterLevel(int moving) {
    if (moving <= 0) return 0;
    // A trickle is heard at once; past a few dozen drops it only creeps up to the cap.
    return kWaterCap * std::min(1.0f, 0.25f + 0.75f * std::sqrt(static_cast<float>(moving) / 40.0f));
}

void Audio_Controller::update() {
    float dt = sluice::Time::unscaledDeltaTime();
    if (bgAudioSeed) {
        if (musicVolume_ < 0) musicVolume_ = bgAudioSeed->volume();
        if (switching_) {
            // The clamp lands on exactly 0, which the test below relies on. From full level this
            // takes 0.4 s, then the new clip rises over 1 s.
            fade_ = std::max(0.0f, fade_ - dt / kMusicFadeOut);
            if (fade_ == 0) {
                switching_ = false;
                bgAudioSeed->setClip(nextTrack_);
                bgAudioSeed->play();
            }
        } else {
            fade_ = std::min(1.0f, fade_ + dt / kMusicFadeIn);
        }
        float duckTo = sluice::Time::unscaledTime() < dipUntil_ ? kFanfareDip : 1.0f;
        // The dip comes in quickly and goes out slowly.
        float rate = duckTo < duck_ ? 4.0f : 1.0f;
        // Moves towards the target without passing it: from 1 down to 0.25 in about 0.19 s, back
        // up in 0.75 s.
        duck_ = duckTo < duck_ ? std::max(duckTo, duck_ - rate * dt) : std::min(duckTo, duck_ + rate * dt);
        // Computed from the stored level each frame, never from the source's current volume, so
        // the factors do not pile up. A level of 0.8 at half fade under a full dip gives 0.8 * 0.5
        // * 0.25 = 0.1.
        bgAudioSeed->setVolume(musicVolume_ * fade_ * duck_);
    }
    followWater(dt);
}

void Audio_Controller::followWater(float dt) {
    if (!waterAudioSeed) return;
    // Counting every drop each frame is needless: ten looks a second are plenty for the ear.
    waterCheck_ -= dt;
    if (waterCheck_ <= 0) {
        waterCheck_ = 0.1f;
        int moving = 0;
        // With time stopped the count stays 0, so the trickle dies away during a pause although
        // the drops keep their velocities.
        if (sluice::Time::timeScale() > 0) {
            const auto& scenes = sluice::Application::current().scenes();
            for (Liquid* drop : Liquid::all()) {
                const sluice::SceneObject* o = drop->attachedObject();
                // Drops that are detached, inactive or not held by the current scenes are left out
                // of the count.
                if (!o || !o->activeInHierarchy() || !scenes.holds(*o)) continue;
                if (auto* body = drop->getComponent<sluice::Rigidbody>(); body && body->velocity().length() > 0.6f) ++moving;
            }
        }
        waterTarget_ = WaterLevel(moving);
    }
    float level = waterAudioSeed->volume();
    // The level changes by at most 1.5 per second, so silence to the cap takes about 0.23 s and
    // the ten-a-second target updates are not heard as steps.
    level += std::clamp(waterTarget_ - level, -1.5f * dt, 1.5f * dt);
    waterAudioSeed->setVolume(level);
    if (level > 0.001f && !waterAudioSeed->isPlaying()) waterAudioSeed->play();
    else if (level <= 0.001f && waterTarget_ == 0 && waterAudioSeed->isPlaying()) waterAudioSeed->stop();
}

void Audio_Controller::PerformAudio(sluice::SoundRef clip) { PlaySound(std::move(clip), 1.0f); }

void Audio_Controller::PerformLavaAudio(bool play) {
    if (!lavaAudioSeed) return;
    if (play) lavaAudioSeed->play();
    else lavaAudioSeed->stop();
}

// Replaces the music at once, without the fade of ChangeMusic; fade_, switching_ and nextTrack_
// stay as they were.
void Audio_Controller::StartBGAudio(sluice::SoundRef clip) {
    if (!bgAudioSeed) return;
    bgAudioSeed->setClip(std::move(clip));
    bgAudioSeed->play();
}

void Audio_Controller::PerformGenericSound(const std::vector<sluice::SoundRef>& clips) {
    if (clips.empty() || !sfxAudioSeed) return;
    // Relies on the integer range leaving out its upper bound, as size() itself is not a valid
    // index.
    const auto& clip = clips[sluice::Random::range(0, static_cast<int>(clips.size()))];
    // A slightly different pitch each time, 0.95 to 1.05 by default, keeps repeated sounds from
    // being identical.
    sfxAudioSeed->setPitch(sluice::Random::range(lowerOctaveBass, higherOctaveBass));
    sfxAudioSeed->setClip(clip);
    sfxAudioSeed->play();
}

// The coin objects are not among the sources the settings mute, so the switch is tested here.
void Audio_Controller::CoinCollection() {
    if (sluice::Prefs::instance().getInt("SFXAudio") == 1) startRoutine(CoinCollectionRoutine());
}

void Audio_Controller::CoinSpreading() {
    if (sluice::Prefs::instance().getInt("SFXAudio") == 1) startRoutine(CoinSpreadingRoutine());
}

namespace {

// Each object ticks once as it comes on; switching them all off re-arms them.
sluice::Routine tickThrough(std::vector<sluice::Ref<sluice::SceneObject>>& objects, float every) {
    // The list is held by reference across the waits, so it must outlive the routine; the callers
    // pass member lists, and a local one would dangle.
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (objects[i]) objects[i]->setActive(true);
        co_await sluice::WaitForSeconds{every};
    }
    // Gives the last tick time to ring out before its object goes off. Four objects at 0.15 s come
    // on at 0, 0.15, 0.3 and 0.45 s, and the four go off at about 1.6 s.
    co_await sluice::WaitForSeconds{1};
    for (auto& o : objects)
        if (o) o->setActive(false);
}

}  // namespace

sluice::Routine Audio_Controller::CoinCollectionRoutine() { return tickThrough(coinCollectionSounds, 0.15f); }
sluice::Routine Audio_Controller::CoinSpreadingRoutine() { return tickThrough(coinsSpreadSounds, 0.1f); }
