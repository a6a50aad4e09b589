/*
 * Runs the store: buying and selecting backgrounds and environments, adding coins, turning ads off
 * and unlocking missions. Coins, ownership and selection live in Prefs, and the buttons are
 * redrawn from there. Both kinds of item go through the same purchase and redraw code, steered by
 * a Category that names their keys and buttons. Popups grow and shrink over several frames, so
 * closing one hides its objects only once its animation has ended.
 */
#include "ScriptsContainer/Store_Manager.h"

#include <algorithm>

#include "ScriptsContainer/Animations/StorePanelAnimScript.h"
#include "ScriptsContainer/Audio_Controller.h"
#include "ScriptsContainer/ButtonArgument.h"
#include "ScriptsContainer/Display_Controller.h"
#include "ScriptsContainer/Mission_Navigator.h"
#include "ScriptsContainer/Saturating.h"
#include "ScriptsContainer/SceneCalls.h"
#include "ScriptsContainer/ServiceCalls.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/EventSystem.h"
#include "services/AdsController.h"

using sluice::Log;
using sluice::Prefs;
using sluice::Ref;
using sluice::SceneObject;
using sluice::Vec2;

SLUICE_DESCRIBE(Store_Manager) {
    d.field("bgButtonObjs", &Store_Manager::bgButtonObjs);
    d.field("envButtonObjs", &Store_Manager::envButtonObjs);
    d.field("purchasePopupCanvasGroup", &Store_Manager::purchasePopupCanvasGroup);
    d.field("purchasePopupObject", &Store_Manager::purchasePopupObject);
    d.field("purchaseImage", &Store_Manager::purchaseImage);
    d.field("notEnoughCoinsPanel", &Store_Manager::notEnoughCoinsPanel);
    d.field("parentObj", &Store_Manager::parentObj);
    d.field("lightObj", &Store_Manager::lightObj);
    d.field("missionNavigator", &Store_Manager::missionNavigator);
    d.op("PurchaseBG", &Store_Manager::PurchaseBG);
    d.op("PurchaseEnvironment", &Store_Manager::PurchaseEnvironment);
    d.op("UpdateButtonsOnOpenBGsPanel", &Store_Manager::UpdateButtonsOnOpenBGsPanel);
    d.op("UpdateButtonsOnOpenEnvsPanel", &Store_Manager::UpdateButtonsOnOpenEnvsPanel);
    d.op("PurchaseCoins", &Store_Manager::PurchaseCoins);
    d.op("BlockAllAds", &Store_Manager::BlockAllAds);
    d.op("UnlockAllMissions", &Store_Manager::UnlockAllMissions);
    d.op("ShowNotEnoughCoinsPopup", &Store_Manager::ShowNotEnoughCoinsPopup);
    d.op("CloseNotEnoughCoinsPopup", &Store_Manager::CloseNotEnoughCoinsPopup);
    d.op("PurchasePopupFadeOut", &Store_Manager::PurchasePopupFadeOut);
}

// The two kinds of item differ only in their keys, their buttons and when the purchase is saved.
struct Store_Manager::Category {
    // Prefs key of a string with one character per item: '1' at an item's index means it is owned.
    const char* ownershipKey;
    const char* selectionKey;
    // A pointer to member, so one shared Category can reach the button list of whichever store is
    // at work.
    std::vector<Ref<SceneObject>> Store_Manager::*buttons;
    bool saveBeforeSelection;
};

namespace {

using ServiceCalls::play;
using SceneCalls::setActive;

// Used while the store has no ownership string yet. Its length also sets how many items can be
// bought: six, with indices 0 to 5.
constexpr const char* kNothingOwned = "100000";  // item 0 comes with the game

void clickFeedback() {
    play(&Audio_Controller::_click);
    ServiceCalls::mediumHaptic();
}

void whoosh() { play(&Audio_Controller::_bigKnife); }

void badArgument(const std::string& data) { Log::write("Store_Manager: bad button argument \"" + data + "\""); }

void refreshMenuCoins() {
    if (auto* menu = sluice::Application::current().scenes().findComponent<Display_Controller>())
        menu->EditCurrentTokensUI();
}

}  // namespace

void Store_Manager::awake() {
    instance = this;
    auto& prefs = Prefs::instance();
    // A request to open the store arrives through Prefs. It is put back to "Home" before the panel
    // opens, so it works once and the next load of the scene does not open the store again.
    if (prefs.getString("Required_Panel_Key", "Home") == "Store") {
        prefs.setString("Required_Panel_Key", "Home");
        if (auto* panel = sluice::Application::current().scenes().findObject(kStorePanelName))
            if (auto* anim = panel->getComponent<StorePanelAnimScript>()) anim->PanelFadeIn();
    }
    // A full turn ends at the angle it began with, so restarting it forever at linear speed looks
    // like one steady spin.
    if (lightObj)
        sluice::Tweens::rotate(*lightObj, 360, 3, true).setEase("Linear").setLoops(-1, sluice::LoopType::Restart);
}

void Store_Manager::onDestroy() {
    // A newer store may already have put itself in instance; clearing it unchecked would drop that
    // one.
    if (instance == this) instance = nullptr;
}

void Store_Manager::PurchaseBG(std::string data) { Purchase(Backgrounds(), data); }

void Store_Manager::PurchaseEnvironment(std::string data) { Purchase(Environments(), data); }

// Shared by both kinds of item. A tap on an owned item selects it at no cost; on any other it buys
// and selects the item, or shows the popup when coins are short. A bad argument or index returns
// before anything is stored.
void Store_Manager::Purchase(const Category& category, const std::string& data) {
    clickFeedback();
    auto fields = ButtonArgument::pair(data);
    if (!fields) return badArgument(data);
    auto [price, index] = *fields;
    auto& prefs = Prefs::instance();
    std::string owned = prefs.getString(category.ownershipKey, kNothingOwned);
    // Must come before owned[index] is read. The limit is the length of the stored string, not the
    // number of buttons.
    if (index < 0 || index >= static_cast<int>(owned.size())) {
        Log::write("Store_Manager: no item " + std::to_string(index) + " in \"" + owned + "\" for argument \"" + data + "\"");
        return;
    }
    if (owned[index] == '1') {
        prefs.setInt(category.selectionKey, index);
    } else if (int balance = prefs.getInt("CurrencyTokens"); balance < price) {
        // Reached only when the balance is below the price; a balance equal to the price buys the
        // item and leaves 0.
        ShowNotEnoughCoinsPopup();
    } else {
        prefs.setInt("CurrencyTokens", Saturating::sub(balance, price));
        // With "100000" stored, buying item 2 gives "101000".
        owned[index] = '1';
        prefs.setString(category.ownershipKey, owned);
        // The lowered balance and the new ownership are both set by now, so one save covers the
        // two together. The flag only decides whether the selection is part of that save.
        if (category.saveBeforeSelection) prefs.save();
        prefs.setInt(category.selectionKey, index);
        if (!category.saveBeforeSelection) prefs.save();
        refreshMenuCoins();
        // The button just tapped carries the item's picture.
        if (auto* events = sluice::EventSystem::current())
            if (auto tapped = events->currentSelected())
                if (auto* picture = tapped->getComponent<sluice::Image>()) PurchasePopupFadeIn(picture->sprite());
    }
    // Runs after a selection, a refusal and a purchase alike, so the marks match what is stored.
    UpdateButtons(category);
}

void Store_Manager::UpdateButtonsOnOpenBGsPanel() { UpdateButtons(Backgrounds()); }

void Store_Manager::UpdateButtonsOnOpenEnvsPanel() { UpdateButtons(Environments()); }

// Redraws locks and the selection mark from Prefs. The lock loop stops at the shorter of the
// button list and the ownership string, so neither is read past its end.
void Store_Manager::UpdateButtons(const Category& category) {
    auto& prefs = Prefs::instance();
    const auto& buttons = this->*category.buttons;
    std::string owned = prefs.getString(category.ownershipKey, kNothingOwned);
    // Locks only ever come off here; an item not owned keeps the lock the scene gave it.
    for (std::size_t i = 0; i < buttons.size() && i < owned.size(); ++i)
        if (owned[i] == '1') SceneCalls::setChildActive(buttons[i].get(), "LockedObj", false);
    // Every mark is cleared first, so that at most one button shows as selected afterwards.
    for (auto& button : buttons) SceneCalls::setChildActive(button.get(), "Selected", false);
    if (buttons.empty()) return;
    int selected = prefs.getInt(category.selectionKey, 0);
    // A stored index with no button falls back to the first one: 7 with six buttons marks button
    // 0. Only the display changes; the stored value stays.
    if (selected < 0 || selected >= static_cast<int>(buttons.size())) selected = 0;
    SceneCalls::setChildActive(buttons[selected].get(), "Selected", true);
}

void Store_Manager::PurchaseCoins(std::string data) {
    clickFeedback();
    auto fields = ButtonArgument::pair(data);
    if (!fields) return badArgument(data);
    auto& prefs = Prefs::instance();
    // The second field is the number of coins; the first is not used here. The sum stops at the
    // int limit: 2147483600 plus 100 gives 2147483647.
    prefs.setInt("CurrencyTokens", Saturating::add(prefs.getInt("CurrencyTokens"), fields->second));
    refreshMenuCoins();
}

void Store_Manager::BlockAllAds() {
    clickFeedback();
    // The flag is stored whether or not an ads controller exists; the call below only deals with a
    // banner in the present scene.
    Prefs::instance().setInt("removeads", 1);
    if (auto* ads = AdsController::Instance) ads->HideBannerAd();
}

void Store_Manager::UnlockAllMissions() {
    clickFeedback();
    auto& prefs = Prefs::instance();
    // Stored and saved before the navigator is looked up, so the unlock is kept even when none is
    // found.
    prefs.setInt("UnlockAllMissions", 1);
    prefs.save();
    // Mission select is closed while the store is open: look among the hidden panels too.
    if (!missionNavigator)
        missionNavigator.reset(sluice::Application::current().scenes().findComponent<Mission_Navigator>(true));
    if (auto* navigator = missionNavigator.get())
        navigator->ChangeMissionObjectInformation();
    else
        Log::write("Mission_Navigator script not found in the scene!");
}

void Store_Manager::ShowNotEnoughCoinsPopup() {
    setActive(parentObj, true);
    setActive(notEnoughCoinsPanel, true);
    // No callback is needed on opening: the objects are already active and stay so.
    startRoutine(AnimateScale(notEnoughCoinsPanel, {0, 0}, {1, 1}, 0.2f, {}));
    whoosh();
    ServiceCalls::mediumHaptic();
}

void Store_Manager::CloseNotEnoughCoinsPopup() {
    whoosh();
    // The panel is hidden in the callback, since hiding it here would cut off the shrinking. The
    // callback holds its own copies of both Refs.
    startRoutine(AnimateScale(notEnoughCoinsPanel, {1, 1}, {0, 0}, 0.2f,
                              [panel = notEnoughCoinsPanel, parent = parentObj] {
                                  setActive(panel, false);
                                  setActive(parent, false);
                              }));
}

void Store_Manager::PurchasePopupFadeIn(const sluice::SpriteRef& img) {
    whoosh();
    if (auto* group = purchasePopupCanvasGroup.get()) {
        group->object().setActive(true);
        sluice::Tweens::fade(*group, 1, 0.3f);
    }
    if (auto* body = purchasePopupObject.get()) {
        // Scaled to nothing before it is activated, so it never shows at full size ahead of the
        // tween. OutBack grows it slightly past 1 and then settles.
        body->setLocalScale({0, 0});
        body->setActive(true);
        sluice::Tweens::scale(*body, {1, 1}, 0.4f).setEase("OutBack");
    }
    if (auto* picture = purchaseImage.get()) {
        // An item without a sprite hides the picture, so the one from an earlier purchase does not
        // stay up.
        picture->object().setActive(!img.empty());
        if (!img.empty()) picture->setSprite(img);
    }
}

void Store_Manager::PurchasePopupFadeOut() {
    whoosh();
    if (auto* group = purchasePopupCanvasGroup.get()) sluice::Tweens::fade(*group, 0, 0.3f);
    if (auto* body = purchasePopupObject.get()) {
        body->setLocalScale({1, 1});
        // Stays empty when there is no canvas group, and setActive then skips it.
        Ref<SceneObject> groupObject;
        if (auto* group = purchasePopupCanvasGroup.get()) groupObject.reset(&group->object());
        sluice::Tweens::scale(*body, {0, 0}, 0.4f)
            .setEase("OutBack")
            .onComplete([body = purchasePopupObject, groupObject] {
                setActive(body, false);
                setActive(groupObject, false);
            });
    }
}

// Scales obj in a straight line from startScale to endScale, one step a frame. The parameters are
// taken by value because the routine outlives the call that starts it. A duration of 0 skips the
// loop and goes straight to the end scale and the callback.
sluice::Routine Store_Manager::AnimateScale(Ref<SceneObject> obj, Vec2 startScale, Vec2 endScale, float duration,
                                            std::function<void()> onComplete) {
    float elapsed = 0;
    while (elapsed < duration) {
        elapsed += sluice::Time::deltaTime();
        // Closing over 0.2 seconds, a first frame of 0.05 gives t = 0.25 and a scale of 0.75.
        float t = std::clamp(elapsed / duration, 0.0f, 1.0f);
        if (obj) obj->setLocalScale(startScale + (endScale - startScale) * t);
        co_await sluice::NextFrame{};
    }
    if (obj) obj->setLocalScale(endScale);
    // Called even if obj has gone meanwhile; an empty function is skipped.
    if (onComplete) onComplete();
}

// A bought background is saved before it is selected; an environment after.
const Store_Manager::Category& Store_Manager::Backgrounds() {
    // Static, so the reference handed out stays valid after the call.
    static const Category c{"UnlockedBGs", "SelectedBG", &Store_Manager::bgButtonObjs, true};
    return c;
}

const Store_Manager::Category& Store_Manager::Environments() {
    static const Category c{"UnlockedEnvs", "SelectedEnv", &Store_Manager::envButtonObjs, false};
    return c;
}
