#include "ScriptsContainer/Audio_Controller.h"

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
    d.field("coinCollectionSounds", &Audio_Controller::coinCollectionSounds);
    d.field("coinsSpreadSounds", &Audio_Controller::coinsSpreadSounds);
    d.op("CoinCollection", &Audio_Controller::CoinCollection);
    d.op("CoinSpreading", &Audio_Controller::CoinSpreading);
}

void Audio_Controller::awake() {
    if (!Instance) Instance = this;
}
void Audio_Controller::onDestroy() {
    if (Instance == this) Instance = nullptr;
}
void Audio_Controller::PlaySound(sluice::SoundRef, float) {}
void Audio_Controller::PerformAudio(sluice::SoundRef clip) { PlaySound(std::move(clip), 1.0f); }
void Audio_Controller::PerformLavaAudio(bool) {}
void Audio_Controller::StartBGAudio(sluice::SoundRef) {}
void Audio_Controller::PerformGenericSound(const std::vector<sluice::SoundRef>&) {}
void Audio_Controller::CoinCollection() {}
void Audio_Controller::CoinSpreading() {}
sluice::Routine Audio_Controller::CoinCollectionRoutine() { co_return; }
sluice::Routine Audio_Controller::CoinSpreadingRoutine() { co_return; }
