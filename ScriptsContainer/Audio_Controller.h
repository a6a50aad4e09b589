#pragma once
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Component.h"
#include "platform/engine/Describe.h"

/// The game's one audio player: music, lava loop, a pool for effects and the named clips.
/// Lives across scenes; a later copy removes itself.
class Audio_Controller final : public sluice::Component {
    SLUICE_COMPONENT(Audio_Controller)
public:
    static inline Audio_Controller* Instance = nullptr;

    sluice::Ref<sluice::AudioSource> sfxAudioSeed;
    sluice::Ref<sluice::AudioSource> bgAudioSeed;
    sluice::Ref<sluice::AudioSource> lavaAudioSeed;
    /// Looping trickle whose level follows how many water drops are on the move.
    sluice::Ref<sluice::AudioSource> waterAudioSeed;
    std::vector<sluice::Ref<sluice::AudioSource>> sfxAudioMultipleSeed;
    float lowerOctaveBass = 0.95f;
    float higherOctaveBass = 1.05f;

    sluice::SoundRef _stick;
    sluice::SoundRef _block;
    sluice::SoundRef _currencyTokenDrop;
    sluice::SoundRef _missionComplete;
    sluice::SoundRef _missionIncomplete;
    sluice::SoundRef _queenDanger;
    sluice::SoundRef _bigKnife;
    sluice::SoundRef _enemyInvade;
    sluice::SoundRef _enemyDeath;
    sluice::SoundRef _click;
    sluice::SoundRef _playerReachTarget;
    sluice::SoundRef _burnLava;
    sluice::SoundRef _hurtSound;
    sluice::SoundRef _currencyTokensBurn;
    sluice::SoundRef _popup;
    sluice::SoundRef _ropeCut;

    std::vector<sluice::Ref<sluice::SceneObject>> coinCollectionSounds;
    std::vector<sluice::Ref<sluice::SceneObject>> coinsSpreadSounds;

    void awake() override;
    void onDestroy() override;
    void update() override;

    /// The scene's tune: a different one fades the current one out and comes in from silence;
    /// the same one carries on.
    void ChangeMusic(sluice::SoundRef track);
    /// The water loop's level for `moving` drops: silent for none, rising, capped for a big pool.
    static float WaterLevel(int moving);
    /// What the music is multiplied by now (fades and the fanfares' dip), 0 .. 1.
    float musicLevel() const { return fade_ * duck_; }

    static constexpr float kMusicFadeOut = 0.4f;
    static constexpr float kMusicFadeIn = 1.0f;
    /// The music under a win or lose fanfare.
    static constexpr float kFanfareDip = 0.25f;
    static constexpr float kWaterCap = 0.35f;

    /// One-shot effect on the first free pool source; when all are busy, source 0 is cut off.
    void PlaySound(sluice::SoundRef clip, float volume);
    void PerformAudio(sluice::SoundRef clip);
    void PerformLavaAudio(bool play);
    void StartBGAudio(sluice::SoundRef clip);
    void PerformGenericSound(const std::vector<sluice::SoundRef>& clips);
    /// Coin ticks, only with sound effects switched on.
    void CoinCollection();
    void CoinSpreading();

    sluice::Routine CoinCollectionRoutine();
    sluice::Routine CoinSpreadingRoutine();

private:
    void followWater(float dt);

    float musicVolume_ = -1;  // the music source's own level, taken when first needed
    float fade_ = 1;
    float duck_ = 1;
    float dipUntil_ = 0;  // unscaled time
    bool switching_ = false;
    sluice::SoundRef nextTrack_;
    float waterCheck_ = 0;
    float waterTarget_ = 0;
};
