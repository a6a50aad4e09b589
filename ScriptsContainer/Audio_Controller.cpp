#include "ScriptsContainer/Audio_Controller.h"

#include "platform/engine/Application.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Random.h"

SLUICE_DESCRIBE(Audio_Controller) {
    d.field("sfxAudioSeed", &Audio_Controller::sfxAudioSeed);
    d.field("bgAudioSeed", &Audio_Controller::bgAudioSeed);
    d.field("lavaAudioSeed", &Audio_Controller::lavaAudioSeed);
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
    source->setClip(std::move(clip));
    source->setVolume(volume);
    source->play();
}

void Audio_Controller::PerformAudio(sluice::SoundRef clip) { PlaySound(std::move(clip), 1.0f); }

void Audio_Controller::PerformLavaAudio(bool play) {
    if (!lavaAudioSeed) return;
    if (play) lavaAudioSeed->play();
    else lavaAudioSeed->stop();
}

void Audio_Controller::StartBGAudio(sluice::SoundRef clip) {
    if (!bgAudioSeed) return;
    bgAudioSeed->setClip(std::move(clip));
    bgAudioSeed->play();
}

void Audio_Controller::PerformGenericSound(const std::vector<sluice::SoundRef>& clips) {
    if (clips.empty() || !sfxAudioSeed) return;
    const auto& clip = clips[sluice::Random::range(0, static_cast<int>(clips.size()))];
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
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (objects[i]) objects[i]->setActive(true);
        co_await sluice::WaitForSeconds{every};
    }
    co_await sluice::WaitForSeconds{1};
    for (auto& o : objects)
        if (o) o->setActive(false);
}

}  // namespace

sluice::Routine Audio_Controller::CoinCollectionRoutine() { return tickThrough(coinCollectionSounds, 0.15f); }
sluice::Routine Audio_Controller::CoinSpreadingRoutine() { return tickThrough(coinsSpreadSounds, 0.1f); }
