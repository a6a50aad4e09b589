/*
 * Runs the screens of a mission: the black cover at the start, the tries and mission strips, the
 * win and fail panels, and the buttons that retry, skip, buy or move on. Outcomes arrive as
 * routines started by Game_App_Controller, which wait, store coins and tries in Prefs and then
 * fade a panel in. Coins live both in Prefs and in that controller's balance on hand, and the two
 * differ between a win and the next scene load, so each method must pick the right one. Timed
 * steps are chained by operation name through invoke.
 */
#include "ScriptsContainer/In_Mission_Menus_Manager.h"

#include <algorithm>
#include <string>

#include "ScriptsContainer/Animations/PlaySceneAnimatios.h"
#include "ScriptsContainer/Audio_Controller.h"
#include "ScriptsContainer/Display_Controller.h"
#include "ScriptsContainer/Game_App_Controller.h"
#include "ScriptsContainer/HapticScripts/Haptic_Controller.h"
#include "ScriptsContainer/Mission_Controller.h"
#include "ScriptsContainer/Saturating.h"
#include "ScriptsContainer/ServiceCalls.h"
#include "platform/engine/Application.h"
#include "platform/engine/Device.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/Button.h"
#include "services/AdsController.h"
#include "services/ShowToast.h"

using sluice::Prefs;
using M = In_Mission_Menus_Manager;

SLUICE_DESCRIBE(In_Mission_Menus_Manager) {
    d.field("inPlayGraphicsScreen", &M::inPlayGraphicsScreen);
    d.field("bufferScreen", &M::bufferScreen);
    d.field("conclusionScreen", &M::conclusionScreen);
    d.field("missionUnsuccessfulScreen", &M::missionUnsuccessfulScreen);
    d.field("retry", &M::retry);
    d.field("passOver", &M::passOver);
    d.field("purchasePopup", &M::purchasePopup);
    d.field("purchasePopupParent", &M::purchasePopupParent);
    d.field("storeScreen", &M::storeScreen);
    d.field("bufferingFilter", &M::bufferingFilter);
    d.field("inPlayCurrentMission", &M::inPlayCurrentMission);
    d.field("inConclusionMission", &M::inConclusionMission);
    d.field("inPlayCTOnHand", &M::inPlayCTOnHand);
    d.field("currencyTokensOnHandGO", &M::currencyTokensOnHandGO);
    d.field("currencyTokensIncentive", &M::currencyTokensIncentive);
    d.field("missionSprites", &M::missionSprites);
    d.field("missionSucceededSprites", &M::missionSucceededSprites);
    d.field("proceedingSprites", &M::proceedingSprites);
    d.field("conclusionSprites", &M::conclusionSprites);
    d.field("conclusionSucceededSprites", &M::conclusionSucceededSprites);
    d.field("tryActivePNG1", &M::tryActivePNG1);
    d.field("tryActivePNG2", &M::tryActivePNG2);
    d.field("tryActivePNG3", &M::tryActivePNG3);
    d.field("inPlayTryActivePNG1", &M::inPlayTryActivePNG1);
    d.field("inPlayTryActivePNG2", &M::inPlayTryActivePNG2);
    d.field("inPlayTryActivePNG3", &M::inPlayTryActivePNG3);
    d.field("doubleRewardBtn", &M::doubleRewardBtn);
    d.field("coinAttractionPS", &M::coinAttractionPS);
    d.field("confettiPS", &M::confettiPS);
    d.field("playSceneAnimations", &M::playSceneAnimations);
    d.op("ChangeTriesInMission", &M::ChangeTriesInMission);
    d.op("ChangeAllSpritesOnStartMission", &M::ChangeAllSpritesOnStartMission);
    d.op("OnClickEffects", &M::OnClickEffects);
    d.op("InitializingTheMission", &M::InitializingTheMission);
    d.op("ActivateMissionNavigatorScreen", &M::ActivateMissionNavigatorScreen);
    d.op("DeactivateMissionNavigatorScreen", &M::DeactivateMissionNavigatorScreen);
    d.op("VisualEasingRedo", &M::VisualEasingRedo);
    d.op("ActivateMissionSucceeded", &M::ActivateMissionSucceeded);
    d.op("ActivateMissionFinished", &M::ActivateMissionFinished);
    d.op("CoinAttractionWork", &M::CoinAttractionWork);
    d.op("SpreadingCoins", &M::SpreadingCoins);
    d.op("CoinAttractionPS", &M::CoinAttractionPS);
    d.op("MissionRetry", &M::MissionRetry);
    d.op("MissionUpcoming", &M::MissionUpcoming);
    d.op("OpenMainMenusFromMission", &M::OpenMainMenusFromMission);
    d.op("ActivateStoreScreen", &M::ActivateStoreScreen);
    d.op("MissionPassOver", &M::MissionPassOver);
    d.op("PassOverReward", &M::PassOverReward);
    d.op("MissionPassCheck", &M::MissionPassCheck);
    d.op("ClosePurchasePopUp", &M::ClosePurchasePopUp);
    d.op("MultiplyingCurrecyTokens", &M::MultiplyingCurrecyTokens);
    d.op("GiveMultiplyReward", &M::GiveMultiplyReward);
    d.op("PurchasePlayTries", &M::PurchasePlayTries);
    d.op("PurchaseTryWatchingAd", &M::PurchaseTryWatchingAd);
    d.op("EditCurrenyTokensUIAfterPurchaseonStore", &M::EditCurrenyTokensUIAfterPurchaseonStore);
    d.op("BlockAdvertisements", &M::BlockAdvertisements);
}

namespace {

using ServiceCalls::mediumHaptic;

// Screen objects are optional references, so an unassigned one is passed over.
void setActive(const sluice::Ref<sluice::SceneObject>& object, bool on) {
    if (object) object->setActive(on);
}

void loadScene(const std::string& name) { sluice::Application::current().scenes().loadScene(name); }

// Under the canvas the cover is drawn by an image on the filter's object, which takes the same colour.
void setCoverColor(const sluice::Ref<sluice::SpriteRenderer>& filter, sluice::Color c) {
    if (!filter) return;
    filter->setColor(c);
    if (auto* image = filter->object().getComponent<sluice::Image>()) image->setColor(c);
}

}  // namespace

void M::awake() {
    _instance = this;
    // The cover is started in awake, ahead of the sprite setup in start, so the scene opens behind
    // black.
    startRoutine(VisualEasing());
}

void M::start() {
    ChangeAllSpritesOnStartMission();
    setActive(doubleRewardBtn, true);
    setActive(coinAttractionPS, false);
    setActive(confettiPS, false);
}

void M::onDestroy() {
    if (_instance == this) _instance = nullptr;
}

void M::EditCurrenyTokensUI(sluice::Ref<sluice::Text> _coinText, int coin) {
    if (_coinText) _coinText->setText(std::to_string(coin));
}

void M::ChangeTriesInMission(int life) {
    // A count outside 0 to 3 leaves the icons as they are. Otherwise the first `life` icons of
    // both sets are lit: 2 lights the first and second and hides the third.
    if (life < 0 || life > 3) return;
    const sluice::Ref<sluice::SceneObject>* sets[2][3] = {
        {&tryActivePNG1, &tryActivePNG2, &tryActivePNG3},
        {&inPlayTryActivePNG1, &inPlayTryActivePNG2, &inPlayTryActivePNG3}};
    for (auto& icons : sets)
        for (int k = 0; k < 3; ++k)
            if (auto* icon = icons[k]->get()) icon->setActive(k < life);
}

void M::ChangeMissionSpriteAccrodingly(int _type, sluice::Ref<sluice::Image> _coin) {
    if (_type < Mission_Controller::COIN || _type > Mission_Controller::PRINCESS) return;
    // The mission type doubles as the index into proceedingSprites, so the order of that list must
    // follow the type values. A type with no sprite keeps the icon it had.
    if (!_coin || static_cast<std::size_t>(_type) >= proceedingSprites.size()) return;
    _coin->setSprite(proceedingSprites[static_cast<std::size_t>(_type)]);
}

// Draws the strip of five missions that holds the selected one. Icons get the sprite of their
// mission type, finished places show their mark, the current place is white and later ones are
// darkened. Both lists may be shorter than five or hold empty references.
void M::fillStrip(std::vector<sluice::Ref<sluice::Image>>& icons, std::vector<sluice::Ref<sluice::Image>>& marks,
                  bool logGroup) {
    int s = Prefs::instance().getInt("SelectedMission");
    // Missions count from 1 and a multiple of five closes its group, hence the correction. Mission
    // 7 gives group 1 and base 5, and mission 10 gives group 1 too, where plain division would
    // give 2.
    int group = s % 5 != 0 ? s / 5 : s / 5 - 1;
    if (logGroup) sluice::Log::write("INDEX " + std::to_string(group));
    int base = 5 * group;
    if (auto* missions = Mission_Controller::_instance) {
        for (int k = 0; k < 5 && k < static_cast<int>(icons.size()); ++k) {
            // The type list counts from 0, so mission 6 is entry 5. The range check also covers a
            // selected mission of 0, whose base is -5.
            int m = base + k;
            if (m >= 0 && m < static_cast<int>(missions->levelTypeLst.size()))
                ChangeMissionSpriteAccrodingly(missions->levelTypeLst[static_cast<std::size_t>(m)], icons[static_cast<std::size_t>(k)]);
        }
    }
    // The place of the selected mission within its group, 0 to 4: mission 7 gives 1 and mission 10
    // gives 4. Adding 5 before the second remainder keeps the result from being negative when s is
    // 0 or less.
    int p = ((s - 1) % 5 + 5) % 5;
    for (int k = 0; k < 5; ++k) {
        auto i = static_cast<std::size_t>(k);
        auto* mark = i < marks.size() ? marks[i].get() : nullptr;
        auto* icon = i < icons.size() ? icons[i].get() : nullptr;
        if (k < p) {
            // Finished places keep their icon colour, since only the mark tells them apart.
            if (mark) mark->object().setActive(true);
            continue;
        }
        if (mark) mark->object().setActive(false);
        if (icon) icon->setColor(k == p ? sluice::Color{1, 1, 1, 1} : sluice::Color{0.25f, 0.25f, 0.25f, 1});
    }
}

void M::ChangeAllSpritesOnStartMission() { fillStrip(missionSprites, missionSucceededSprites, false); }

void M::ChangeMissionSpriteOnConclusion() { fillStrip(conclusionSprites, conclusionSucceededSprites, true); }

void M::OnClickEffects() {
    if (auto* audio = Audio_Controller::Instance) audio->PlaySound(audio->_click, 1.0f);
    mediumHaptic();
}

void M::InitializingTheMission(int _level) {
    // Stored before the cover starts, because the cover routine reads this value for the mission
    // title.
    Prefs::instance().setInt("SelectedMission", _level);
    startRoutine(VisualEasing());
}

void M::ActivateMissionNavigatorScreen() {}
void M::DeactivateMissionNavigatorScreen() {}

void M::VisualEasingRedo() { startRoutine(VisualEasingRedoRoutine()); }

sluice::Routine M::VisualEasing() { return CoverFade(false); }
sluice::Routine M::VisualEasingRedoRoutine() { return CoverFade(true); }

// Shows the cover fully black, sets the mission title and then fades the cover away. With `reload`
// it first has the mission controller fetch the mission and shows the play screen, so that the
// change happens under the cover.
sluice::Routine M::CoverFade(bool reload) {
    setActive(bufferScreen, true);
    if (reload) {
        if (auto* missions = Mission_Controller::_instance) missions->GetMission();
        setActive(inPlayGraphicsScreen, true);
    }
    if (inPlayCurrentMission)
        inPlayCurrentMission->setText("MISSION " + std::to_string(Prefs::instance().getInt("SelectedMission")));
    float a = 1;
    setCoverColor(bufferingFilter, {0, 0, 0, a});
    // Waiting one frame before the first step lets the cover be seen at full black.
    co_await sluice::NextFrame{};
    // Scaled time: the cover holds while the game is paused.
    for (;;) {
        // At 0.35 per second the cover takes about 2.9 seconds to clear. The screen is switched
        // off on the step that would take alpha below 0, so no negative alpha is ever set.
        a -= 0.35f * sluice::Time::deltaTime();
        if (a < 0) {
            setActive(bufferScreen, false);
            co_return;
        }
        setCoverColor(bufferingFilter, {0, 0, 0, a});
        co_await sluice::NextFrame{};
    }
}

// Fades an image in or out over about one second of scaled time. The timing runs on even when no
// image is given.
sluice::Routine M::VisualEaseUI(bool fadeAway, sluice::Ref<sluice::Image> img) {
    float x = fadeAway ? 1.0f : 0.0f;
    while (fadeAway ? x >= 0 : x <= 1) {
        if (img) img->setColor({1, 1, 1, x});
        co_await sluice::NextFrame{};
        x += (fadeAway ? -1.0f : 1.0f) * sluice::Time::deltaTime();
    }
}

void M::ActivateMissionSucceeded() { startRoutine(ActivateMissionSuccessfulRoutine()); }
void M::ActivateMissionFinished() { startRoutine(ActivateMissionFinishedRoutine()); }

int M::RewardFor(int levelType) {
    switch (levelType) {
    case Mission_Controller::COIN: return 50;
    case Mission_Controller::BIG_COIN: return 60;
    case Mission_Controller::GOBLIN: return 30;
    case Mission_Controller::PRINCESS: return 80;
    // A type without a reward of its own earns nothing.
    default: return 0;
    }
}

// Pays the reward first and shows the win panel six seconds later. In between run the confetti at
// 0 s, the coin flight at 3 s, its sound at 3.4 s and the coin count from 5 s, so a change to one
// delay has to be weighed against the others.
sluice::Routine M::ActivateMissionSuccessfulRoutine() {
    auto* game = Game_App_Controller::instance;
    if (!game) co_return;
    if (auto* missions = Mission_Controller::_instance) {
        // The mission index counts from 1 and the type list from 0. An index outside the list adds
        // no reward, and the rest of the win goes on.
        int index = missions->onGoingMissionIndex - 1;
        if (index >= 0 && index < static_cast<int>(missions->levelTypeLst.size()))
            game->incentiveCurrencyTokens =
                Saturating::add(game->incentiveCurrencyTokens, RewardFor(missions->levelTypeLst[static_cast<std::size_t>(index)]));
    }
    if (currencyTokensIncentive) currencyTokensIncentive->setText("+ " + std::to_string(game->incentiveCurrencyTokens));
    // The balance on hand stays as it was, so doubling the reward adds to the same base.
    auto& prefs = Prefs::instance();
    // With 120 coins on hand and a reward of 50, 170 is stored while the balance on hand stays
    // 120. Storing before the wait keeps the reward even if the player leaves before the panel
    // appears.
    prefs.setInt("CurrencyTokens", Saturating::add(game->currenyTokensOnHand, game->incentiveCurrencyTokens));
    prefs.setInt("TryCount", game->_triesToPlay);
    ConfettiAndCoinAttractionWork();

    co_await sluice::WaitForSeconds{6};
    mediumHaptic();
    if (auto* anim = playSceneAnimations.get())
        anim->PanelFadeIn(anim->canvasGroupCompleteScreen, anim->rectTransformCompleteScreen, anim->animItemsCompleteScreen);
    int s = prefs.getInt("SelectedMission");
    int c = prefs.getInt("ClosedMission");
    sluice::Analytics::logEvent("completed_level" + std::to_string(s));
    // Only a win on the newest open mission opens another. Winning mission 3 again while 8 is open
    // changes nothing, and the last mission has no successor to open.
    if (c == s && s < Mission_Controller::kMissions) prefs.setInt("ClosedMission", c + 1);
    ChangeMissionSpriteOnConclusion();
    // Must follow the strip update above, which hides the mark of the current mission because it
    // counts as not yet finished. Mission 7 lights mark 1. The lower bound keeps a negative
    // remainder from becoming a huge index.
    if (s >= 1) {
        auto mark = static_cast<std::size_t>((s - 1) % 5);
        if (mark < conclusionSucceededSprites.size() && conclusionSucceededSprites[mark])
            conclusionSucceededSprites[mark]->object().setActive(true);
    }
    if (inConclusionMission) inConclusionMission->setText("MISSION " + std::to_string(s));
}

void M::ConfettiAndCoinAttractionWork() {
    if (auto* audio = Audio_Controller::Instance) audio->PlaySound(audio->_missionComplete, 1.0f);
    mediumHaptic();
    setActive(confettiPS, true);
    // The confetti has three seconds to itself before the coins take over.
    invoke("CoinAttractionWork", 3);
}

// Starts the coin flight, then its sound and the counting label. A win reaches it through the
// timer, and a doubled reward calls it directly to play the flight again.
void M::CoinAttractionWork() {
    setActive(confettiPS, false);
    // Off and on again starts the coin flight afresh.
    setActive(coinAttractionPS, false);
    setActive(coinAttractionPS, true);
    invoke("CoinAttractionPS", 2);
    invoke("SpreadingCoins", 0.4f);
}

void M::SpreadingCoins() {
    if (auto* audio = Audio_Controller::Instance) audio->CoinSpreading();
}

void M::CoinAttractionPS() { startRoutine(GraduallyUpdateUI()); }

sluice::Routine M::GraduallyUpdateUI() {
    sluice::Log::write("Updating ui coins");
    auto& prefs = Prefs::instance();
    int target = prefs.getInt("CurrencyTokens");
    int current = 0;
    if (inPlayCTOnHand) {
        try {
            std::size_t used = 0;
            const std::string& shown = inPlayCTOnHand->text();
            int parsed = std::stoi(shown, &used);
            // The text counts only if all of it was read as a number. An empty, non-numeric or too
            // large text makes the conversion throw, and the count then starts from 0.
            if (used == shown.size()) current = parsed;
        } catch (...) {
        }
    }
    const int steps = 10;
    const float delay = 0.05f;
    // The difference is taken in 64 bits so that it cannot overflow, and a tenth of it fits an int
    // again. From 120 to 170 each step adds 5.
    int increment = static_cast<int>((static_cast<long long>(target) - current) / steps);
    if (auto* audio = Audio_Controller::Instance) audio->CoinCollection();
    for (int i = 0; i < steps; ++i) {
        sluice::Log::write("Updating ui coins loop");
        current += increment;
        EditCurrenyTokensUI(inPlayCTOnHand, current);
        mediumHaptic();
        co_await sluice::WaitForSeconds{delay};
    }
    // Whole-number steps can fall short: from 0 to 37 they add 3 each and stop at 30. Writing the
    // stored balance closes the gap and also picks up a change made during the count.
    EditCurrenyTokensUI(inPlayCTOnHand, prefs.getInt("CurrencyTokens"));
    if (auto* audio = Audio_Controller::Instance) audio->PerformLavaAudio(false);
}

// Leaves two seconds for the death to be seen, then fills and shows the fail panel. The controller
// is looked up after the wait, so a scene left in the meantime gives null and ends the routine
// without storing anything.
sluice::Routine M::ActivateMissionFinishedRoutine() {
    co_await sluice::WaitForSeconds{2};
    auto* game = Game_App_Controller::instance;
    if (!game) co_return;
    EditCurrenyTokensUI(currencyTokensOnHandGO, game->currenyTokensOnHand);
    ChangeTriesInMission(game->_triesToPlay);
    auto& prefs = Prefs::instance();
    prefs.setInt("CurrencyTokens", game->currenyTokensOnHand);
    // MissionFinished has already taken the lost try, so this is the reduced count that the next
    // scene will load.
    prefs.setInt("TryCount", game->_triesToPlay);
    // Out of tries, the way on is a bought try, a skip or home: RETRY waits for a try.
    if (retry)
        if (auto* button = retry->getComponent<sluice::Button>()) button->setInteractable(game->_triesToPlay > 0);
    if (auto* audio = Audio_Controller::Instance) {
        audio->PlaySound(audio->_missionIncomplete, 1.0f);
        if (audio->lavaAudioSeed) audio->lavaAudioSeed->stop();
    }
    if (auto* anim = playSceneAnimations.get())
        anim->PanelFadeIn(anim->canvasGroupFailedScreen, anim->rectTransformFailedScreen, anim->animItemsFailedScreen);
}

void M::MissionRetry() {
    OnClickEffects();
    loadScene("Play_Scene");
}

void M::MissionUpcoming() {
    OnClickEffects();
    auto& prefs = Prefs::instance();
    int s = prefs.getInt("SelectedMission");
    // After the last mission, Next starts over at mission 1.
    prefs.setInt("SelectedMission", s < Mission_Controller::kMissions ? s + 1 : 1);
    loadScene("Play_Scene");
}

void M::OpenMainMenusFromMission() {
    OnClickEffects();
    // The lava sound is stopped by hand before leaving for the menus.
    if (auto* audio = Audio_Controller::Instance; audio && audio->lavaAudioSeed) audio->lavaAudioSeed->stop();
    loadScene("Menus_Scene");
}

void M::ActivateStoreScreen() {
    // Written before the load so that the request for the store panel is in place when the menu
    // scene starts.
    Prefs::instance().setString("Required_Panel_Key", "Store");
    loadScene("Menus_Scene");
}

void M::MissionPassOver() {
    OnClickEffects();
    if (!sluice::Device::networkReachable()) {
        ShowToast::showToastMessage("No Internet Available!");
        return;
    }
    sluice::Log::write("mission pass over");
    if (auto* ads = AdsController::Instance) {
        // The flag tells this rewarded ad apart from the one that doubles coins, so it is set
        // before the ad is shown. The move to the next mission is made by PassOverReward, not
        // here.
        ads->passOverBool = true;
        ads->ShowRewardedVideoAd();
    }
}

// Moves on without a win: no reward is paid and no try is taken. With mission 7 selected and 7 the
// newest open, both values become 8. With 3 selected and 7 open, only the selection moves, to 4.
void M::PassOverReward() {
    auto& prefs = Prefs::instance();
    int s = prefs.getInt("SelectedMission");
    int c = prefs.getInt("ClosedMission");
    // Skipping the newest open mission opens the next one; mission 100 stays the last.
    if (s == c) prefs.setInt("ClosedMission", s < Mission_Controller::kMissions ? s + 1 : s);
    prefs.setInt("SelectedMission", s < Mission_Controller::kMissions ? s + 1 : 1);
    loadScene("Play_Scene");
}

void M::MissionPassCheck(int ctPrice) {
    OnClickEffects();
    auto& prefs = Prefs::instance();
    int coins = prefs.getInt("CurrencyTokens");
    // Having exactly the price is enough. The payment goes to Prefs before PassOverReward reloads
    // the scene, because the new scene takes its balance from there.
    if (coins >= ctPrice) {
        prefs.setInt("CurrencyTokens", Saturating::sub(coins, ctPrice));
        PassOverReward();
        return;
    }
    startRoutine(AnimateScale(purchasePopup, {0, 0}, {1, 1}, 0.3f, nullptr));
    ServiceCalls::play(&Audio_Controller::_bigKnife);
    mediumHaptic();
    setActive(purchasePopupParent, true);
    setActive(purchasePopup, true);
}

void M::ClosePurchasePopUp() {
    ServiceCalls::play(&Audio_Controller::_click);
    ServiceCalls::play(&Audio_Controller::_bigKnife);
    mediumHaptic();
    // The popup and its parent are hidden from the callback, since hiding them at once would cut
    // the shrinking short.
    startRoutine(AnimateScale(purchasePopup, {1, 1}, {0, 0}, 0.3f, [this] {
        setActive(purchasePopup, false);
        setActive(purchasePopupParent, false);
    }));
}

// Scales an object in a straight line between two sizes, then runs the callback if there is one.
// Halfway through 0.3 seconds, a growth from 0 to 1 stands at 0.5. Scaled time drives it, so it
// stands still while the game is paused.
sluice::Routine M::AnimateScale(sluice::Ref<sluice::SceneObject> obj, sluice::Vec2 startScale, sluice::Vec2 endScale,
                                float duration, std::function<void()> onComplete) {
    float elapsed = 0;
    while (elapsed < duration) {
        elapsed += sluice::Time::deltaTime();
        float t = std::clamp(elapsed / duration, 0.0f, 1.0f);
        if (obj) obj->setLocalScale({startScale.x + (endScale.x - startScale.x) * t,
                                     startScale.y + (endScale.y - startScale.y) * t});
        co_await sluice::NextFrame{};
    }
    // Sets the exact end size. It also serves a duration of 0 or less, for which the loop never
    // runs.
    if (obj) obj->setLocalScale(endScale);
    if (onComplete) onComplete();
}

void M::MultiplyingCurrecyTokens() {
    OnClickEffects();
    if (!sluice::Device::networkReachable()) {
        ShowToast::showToastMessage("No Internet Available!");
        return;
    }
    if (auto* ads = AdsController::Instance) {
        // Marks this ad as the one for doubling. The coins themselves are added in
        // GiveMultiplyReward.
        ads->multiplyCoinsBool = true;
        ads->ShowRewardedVideoAd();
    }
    sluice::Log::write("Double coins reward here!");
}

void M::GiveMultiplyReward() {
    auto* game = Game_App_Controller::instance;
    if (!game) return;
    // From 120 on hand and a reward of 50, the reward becomes 100 and both the balance on hand and
    // the stored one become 220. This works because the win left its reward out of the balance on
    // hand.
    game->incentiveCurrencyTokens = Saturating::mul(game->incentiveCurrencyTokens, 2);
    if (currencyTokensIncentive) currencyTokensIncentive->setText("+ " + std::to_string(game->incentiveCurrencyTokens));
    // The offer is withdrawn once used, as another press would double the reward again.
    setActive(doubleRewardBtn, false);
    // The success stored the balance plus one reward; the base on hand plus the doubled one adds it once more.
    game->currenyTokensOnHand = Saturating::add(game->currenyTokensOnHand, game->incentiveCurrencyTokens);
    Prefs::instance().setInt("CurrencyTokens", game->currenyTokensOnHand);
    CoinAttractionWork();
}

void M::PurchasePlayTries() {
    OnClickEffects();
    auto* game = Game_App_Controller::instance;
    if (!game) return;
    // Both conditions are checked before anything changes, so a refused purchase costs nothing. A
    // try costs 500 coins, three is the most that can be held, and the check keeps the subtraction
    // from going below 0.
    if (game->currenyTokensOnHand < 500) return;
    if (game->_triesToPlay > 2) return;
    game->currenyTokensOnHand -= 500;
    game->_triesToPlay += 1;
    auto& prefs = Prefs::instance();
    prefs.setInt("CurrencyTokens", game->currenyTokensOnHand);
    prefs.setInt("TryCount", game->_triesToPlay);
    EditCurrenyTokensUI(currencyTokensOnHandGO, game->currenyTokensOnHand);
    ChangeTriesInMission(game->_triesToPlay);
    setActive(retry, true);
    // The fail routine disables this button when no tries are left, so a bought try has to enable
    // it again.
    if (retry)
        if (auto* button = retry->getComponent<sluice::Button>()) button->setInteractable(true);
    setActive(passOver, true);
    // The menu's own coin display is refreshed too when a Display_Controller is found in the
    // loaded scenes.
    if (auto* menu = sluice::Application::current().scenes().findComponent<Display_Controller>())
        menu->EditCurrentTokensUI();
}

void M::PurchaseTryWatchingAd() {
    auto* game = Game_App_Controller::instance;
    if (!game) return;
    // At three tries nothing is added or stored. Below that, one try is added without touching the
    // coins.
    if (game->_triesToPlay >= 3) return;
    game->_triesToPlay += 1;
    auto& prefs = Prefs::instance();
    prefs.setInt("CurrencyTokens", game->currenyTokensOnHand);
    prefs.setInt("TryCount", game->_triesToPlay);
    ChangeTriesInMission(game->_triesToPlay);
}

// Here the stored balance is the newer one, so it is copied into memory. Without that, the next
// failure or bought try would write the old balance on hand back over the purchase.
void M::EditCurrenyTokensUIAfterPurchaseonStore() {
    int coins = Prefs::instance().getInt("CurrencyTokens");
    if (auto* game = Game_App_Controller::instance) game->currenyTokensOnHand = coins;
    EditCurrenyTokensUI(currencyTokensOnHandGO, coins);
}

void M::BlockAdvertisements() {}
