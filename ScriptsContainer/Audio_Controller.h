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
};
