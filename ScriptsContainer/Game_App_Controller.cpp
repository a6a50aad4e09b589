/*
 * Keeps the coins, tries and outcome of the mission in play in memory. The stored copies are read
 * from Prefs in start and written back later by the outcome routines of In_Mission_Menus_Manager.
 * MissionFinished and MissionSucceeded each latch their own flag, hand the screens to the menus
 * manager and may schedule an interstitial. The menus manager and the ads controller are reached
 * through static pointers, and their part is skipped when the pointer is null.
 */
#include "ScriptsContainer/Game_App_Controller.h"

#include <string>

#include "ScriptsContainer/In_Mission_Menus_Manager.h"
#include "ScriptsContainer/Saturating.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Time.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/sdk/Analytics.h"
#include "services/AdsController.h"

using sluice::Prefs;

SLUICE_DESCRIBE(Game_App_Controller) {
    d.field("missionFinished", &Game_App_Controller::missionFinished);
    d.field("missionSuccessful", &Game_App_Controller::missionSuccessful);
    d.field("currenyTokensOnHand", &Game_App_Controller::currenyTokensOnHand);
    d.field("incentiveCurrencyTokens", &Game_App_Controller::incentiveCurrencyTokens);
    d.field("_triesToPlay", &Game_App_Controller::_triesToPlay);
    d.field("_overAllEnemies", &Game_App_Controller::_overAllEnemies);
    d.field("_overallEnemiesFinished", &Game_App_Controller::_overallEnemiesFinished);
    d.op("MissionFinished", &Game_App_Controller::MissionFinished);
    d.op("MissionSucceeded", &Game_App_Controller::MissionSucceeded);
    d.op("IntShow", &Game_App_Controller::IntShow);
    d.op("CurrencyTokensNewAddition", &Game_App_Controller::CurrencyTokensNewAddition);
    d.op("RedoOriginalParameters", &Game_App_Controller::RedoOriginalParameters);
    d.op("RedoCollidingEffect", &Game_App_Controller::RedoCollidingEffect);
}

namespace {

// One step of the interstitial pacing for one kind of outcome.
bool pacingDue(int& counter, int threshold) {
    // The counter stops at the threshold and restarts from 0 when the ad is due. With a threshold
    // of 3, the calls return false, false, true and then the cycle repeats. A threshold of 0 or
    // less is due on every call.
    if (counter < threshold) ++counter;
    if (counter < threshold) return false;
    counter = 0;
    return true;
}

// Turns collisions back on through the running physics world if there is one, otherwise in the
// layer table itself. In that second case a name without a layer index leaves the table untouched.
void collideAgain(std::string_view a, std::string_view b) {
    if (auto* world = sluice::PhysicsWorld::find()) {
        world->ignoreLayerCollision(a, b, false);
        return;
    }
    int la = sluice::Layers::index(a), lb = sluice::Layers::index(b);
    if (la >= 0 && lb >= 0) sluice::Layers::setCollision(la, lb, true);
}

}  // namespace

void Game_App_Controller::awake() {
    instance = this;
    missionFinished = false;
    missionSuccessful = false;
    incentiveCurrencyTokens = 0;
    // Done at the start of each scene, because a pair switched off in the last attempt would
    // otherwise stay off in this one.
    RedoCollidingEffect();
    sluice::Time::setTargetFrameRate(60);
}

void Game_App_Controller::start() {
    auto& prefs = Prefs::instance();
    currenyTokensOnHand = prefs.getInt("CurrencyTokens");
    _triesToPlay = prefs.getInt("TryCount");

    _overallEnemiesFinished = 0;
    auto goblins = sluice::Application::current().scenes().findAllWithTag("Goblin");
    // With no goblin in the scene, the count set on the component stands.
    if (!goblins.empty()) _overAllEnemies = static_cast<int>(goblins.size());

    if (auto* screens = In_Mission_Menus_Manager::_instance) {
        screens->EditCurrenyTokensUI(screens->inPlayCTOnHand, currenyTokensOnHand);
        screens->ChangeTriesInMission(_triesToPlay);
    }

    // The banner of the previous scene goes; a fresh one is asked for.
    if (auto* ads = AdsController::Instance) {
        if (ads->bannerView) ads->bannerView->Destroy();
        ads->ShowBannerAd();
    }
}

void Game_App_Controller::onDestroy() {
    if (instance == this) instance = nullptr;
}

void Game_App_Controller::MissionFinished() {
    if (missionFinished) return;
    missionFinished = true;
    // The try is taken before the screen routine starts, since that routine shows and stores
    // _triesToPlay after its delay. The count stops at 0.
    if (_triesToPlay > 0) --_triesToPlay;
    if (auto* screens = In_Mission_Menus_Manager::_instance) screens->startRoutine(screens->ActivateMissionFinishedRoutine());
    if (auto* ads = AdsController::Instance; ads && pacingDue(ads->playCounterForFail, ads->showIntAdCounterOnFail)) {
        ads->RequestAndLoadInterstitialAd();
        // The interstitial is requested now and shown three seconds later, which gives it time to
        // load. The string must match the operation name registered in the description block.
        invoke("IntShow", 3);
    }
    sluice::Analytics::logEvent("failed_level" + std::to_string(Prefs::instance().getInt("SelectedMission")));
}

void Game_App_Controller::MissionSucceeded() {
    if (missionSuccessful) return;
    missionSuccessful = true;
    if (auto* screens = In_Mission_Menus_Manager::_instance) screens->startRoutine(screens->ActivateMissionSuccessfulRoutine());
    sluice::Log::write("succed");
    if (auto* ads = AdsController::Instance; ads && pacingDue(ads->playCounterForComplete, ads->showIntAdCounterOnComplete)) {
        ads->RequestAndLoadInterstitialAd();
        invoke("IntShow", 3);
    }
}

void Game_App_Controller::IntShow() {
    if (auto* ads = AdsController::Instance) ads->ShowInterstitialAd();
}

void Game_App_Controller::CurrencyTokensNewAddition(int add) {
    // Changes the balance in memory and its label but does not write Prefs. The sum saturates, so
    // a large addition cannot wrap round to a negative balance.
    currenyTokensOnHand = Saturating::add(currenyTokensOnHand, add);
    if (auto* screens = In_Mission_Menus_Manager::_instance) screens->EditCurrenyTokensUI(screens->inPlayCTOnHand, currenyTokensOnHand);
}

void Game_App_Controller::RedoOriginalParameters() {
    missionFinished = false;
    missionSuccessful = false;
}

// Deaths and wins switch whole layer pairs off, and the switches outlive the scene.
void Game_App_Controller::RedoCollidingEffect() {
    collideAgain("Hero", "Goblin");
    collideAgain("Hero", "Lava");
    collideAgain("Hero", "Air");
}
