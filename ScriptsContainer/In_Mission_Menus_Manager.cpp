#include "ScriptsContainer/In_Mission_Menus_Manager.h"

#include <string>

#include "ScriptsContainer/Audio_Controller.h"
#include "ScriptsContainer/Game_App_Controller.h"
#include "ScriptsContainer/HapticScripts/Haptic_Controller.h"
#include "ScriptsContainer/Mission_Controller.h"
#include "platform/engine/Prefs.h"
#include "platform/sdk/Analytics.h"

using sluice::Prefs;

SLUICE_DESCRIBE(In_Mission_Menus_Manager) {
    d.field("inPlayCurrentMission", &In_Mission_Menus_Manager::inPlayCurrentMission);
    d.field("inConclusionMission", &In_Mission_Menus_Manager::inConclusionMission);
    d.field("inPlayCTOnHand", &In_Mission_Menus_Manager::inPlayCTOnHand);
    d.field("currencyTokensOnHandGO", &In_Mission_Menus_Manager::currencyTokensOnHandGO);
    d.field("currencyTokensIncentive", &In_Mission_Menus_Manager::currencyTokensIncentive);
    d.field("conclusionSucceededSprites", &In_Mission_Menus_Manager::conclusionSucceededSprites);
    d.field("tryActivePNG1", &In_Mission_Menus_Manager::tryActivePNG1);
    d.field("tryActivePNG2", &In_Mission_Menus_Manager::tryActivePNG2);
    d.field("tryActivePNG3", &In_Mission_Menus_Manager::tryActivePNG3);
    d.field("inPlayTryActivePNG1", &In_Mission_Menus_Manager::inPlayTryActivePNG1);
    d.field("inPlayTryActivePNG2", &In_Mission_Menus_Manager::inPlayTryActivePNG2);
    d.field("inPlayTryActivePNG3", &In_Mission_Menus_Manager::inPlayTryActivePNG3);
    d.op("ActivateMissionSucceeded", &In_Mission_Menus_Manager::ActivateMissionSucceeded);
    d.op("ActivateMissionFinished", &In_Mission_Menus_Manager::ActivateMissionFinished);
    d.op("ChangeTriesInMission", &In_Mission_Menus_Manager::ChangeTriesInMission);
}

namespace {

void mediumHaptic() {
    if (auto* haptic = Haptic_Controller::Instance) haptic->MediumHaptic();
}

}  // namespace

void In_Mission_Menus_Manager::awake() { _instance = this; }

void In_Mission_Menus_Manager::onDestroy() {
    if (_instance == this) _instance = nullptr;
}

void In_Mission_Menus_Manager::EditCurrenyTokensUI(sluice::Ref<sluice::Text> _coinText, int coin) {
    if (_coinText) _coinText->setText(std::to_string(coin));
}

void In_Mission_Menus_Manager::ChangeTriesInMission(int life) {
    if (life < 0 || life > 3) return;
    const sluice::Ref<sluice::SceneObject>* sets[2][3] = {
        {&tryActivePNG1, &tryActivePNG2, &tryActivePNG3},
        {&inPlayTryActivePNG1, &inPlayTryActivePNG2, &inPlayTryActivePNG3}};
    for (auto& icons : sets)
        for (int k = 0; k < 3; ++k)
            if (auto* icon = icons[k]->get()) icon->setActive(k < life);
}

void In_Mission_Menus_Manager::ActivateMissionSucceeded() { startRoutine(ActivateMissionSuccessfulRoutine()); }
void In_Mission_Menus_Manager::ActivateMissionFinished() { startRoutine(ActivateMissionFinishedRoutine()); }

int In_Mission_Menus_Manager::RewardFor(int levelType) {
    switch (levelType) {
    case Mission_Controller::COIN: return 50;
    case Mission_Controller::BIG_COIN: return 60;
    case Mission_Controller::GOBLIN: return 30;
    case Mission_Controller::PRINCESS: return 80;
    default: return 0;
    }
}

sluice::Routine In_Mission_Menus_Manager::ActivateMissionSuccessfulRoutine() {
    auto* game = Game_App_Controller::instance;
    if (!game) co_return;
    if (auto* missions = Mission_Controller::_instance) {
        int index = missions->onGoingMissionIndex - 1;
        if (index >= 0 && index < static_cast<int>(missions->levelTypeLst.size()))
            game->incentiveCurrencyTokens += RewardFor(missions->levelTypeLst[index]);
    }
    if (currencyTokensIncentive) currencyTokensIncentive->setText("+ " + std::to_string(game->incentiveCurrencyTokens));
    // The balance on hand stays as it was, so doubling the reward adds to the same base.
    auto& prefs = Prefs::instance();
    prefs.setInt("CurrencyTokens", game->currenyTokensOnHand + game->incentiveCurrencyTokens);
    prefs.setInt("TryCount", game->_triesToPlay);
    ConfettiAndCoinAttractionWork();

    co_await sluice::WaitForSeconds{6};
    mediumHaptic();
    // The success panel fades in here once the panel animator is in the scene.
    int s = prefs.getInt("SelectedMission");
    int c = prefs.getInt("ClosedMission");
    sluice::Analytics::logEvent("completed_level" + std::to_string(s));
    if (c == s && s <= 99) prefs.setInt("ClosedMission", c + 1);
    if (s >= 1) {
        std::size_t mark = static_cast<std::size_t>((s - 1) % 5);
        if (mark < conclusionSucceededSprites.size() && conclusionSucceededSprites[mark])
            conclusionSucceededSprites[mark]->object().setActive(true);
    }
    if (inConclusionMission) inConclusionMission->setText("MISSION " + std::to_string(s));
}

void In_Mission_Menus_Manager::ConfettiAndCoinAttractionWork() {
    if (auto* audio = Audio_Controller::Instance) audio->PlaySound(audio->_missionComplete, 1.0f);
    mediumHaptic();
}

sluice::Routine In_Mission_Menus_Manager::ActivateMissionFinishedRoutine() {
    co_await sluice::WaitForSeconds{2};
    auto* game = Game_App_Controller::instance;
    if (!game) co_return;
    EditCurrenyTokensUI(currencyTokensOnHandGO, game->currenyTokensOnHand);
    ChangeTriesInMission(game->_triesToPlay);
    auto& prefs = Prefs::instance();
    prefs.setInt("CurrencyTokens", game->currenyTokensOnHand);
    prefs.setInt("TryCount", game->_triesToPlay);
    if (auto* audio = Audio_Controller::Instance) {
        audio->PlaySound(audio->_missionIncomplete, 1.0f);
        if (audio->lavaAudioSeed) audio->lavaAudioSeed->stop();
    }
    // The failure panel fades in here once the panel animator is in the scene.
}
