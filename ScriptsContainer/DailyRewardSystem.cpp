/*
 * Runs a reward that can be claimed once per calendar day, keeping the day index, the claim's day
 * and its month in the preference store. Opening the screen reads that store to decide which
 * button is live; a claim pays into the stored balance, writes the new claim date and starts the
 * pop-up. From there a chain of tweens, named invokes and a routine carries on: the panel grows,
 * the chest opens, the menu's coin text counts up, the chest closes and the screen slides away.
 * The store is written before the chain starts, because the counter reads its target from it
 * seconds later.
 */
#include "ScriptsContainer/DailyRewardSystem.h"

#include "ScriptsContainer/Audio_Controller.h"
#include "ScriptsContainer/ButtonArgument.h"
#include "ScriptsContainer/Display_Controller.h"
#include "ScriptsContainer/Saturating.h"
#include "ScriptsContainer/SceneCalls.h"
#include "ScriptsContainer/ServiceCalls.h"
#include "platform/engine/Calendar.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneObject.h"
#include "platform/sdk/Analytics.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiTweens.h"

// The names handed to invoke in this class all appear here as ops, so a rename has to change both
// places.
SLUICE_DESCRIBE(DailyRewardSystem) {
    using D = DailyRewardSystem;
    d.field("rewardPanel", &D::rewardPanel);
    d.field("rewardButtonsScreen", &D::rewardButtonsScreen);
    d.field("rewardButtons", &D::rewardButtons);
    d.field("greenLightBG", &D::greenLightBG);
    d.field("greenLineObjects", &D::greenLineObjects);
    d.field("greenLine", &D::greenLine);
    d.field("greenStarObjects", &D::greenStarObjects);
    d.field("greenStar", &D::greenStar);
    d.field("rewardLightBG", &D::rewardLightBG);
    d.field("rewardsBtnObjs", &D::rewardsBtnObjs);
    d.field("rewardButtonsParent", &D::rewardButtonsParent);
    d.field("canvasGroup", &D::canvasGroup);
    d.field("rectTransform", &D::rectTransform);
    d.field("coinAttractionPS", &D::coinAttractionPS);
    d.field("rewardText", &D::rewardText);
    d.field("rewardPanelText", &D::rewardPanelText);
    d.field("rewardedStatusText", &D::rewardedStatusText);
    d.field("rewardSprites", &D::rewardSprites);
    d.field("rewardSpriteToShow", &D::rewardSpriteToShow);
    d.field("chestAnimator", &D::chestAnimator);
    d.op("UpdateRewardButtons", &D::UpdateRewardButtons);
    d.op("dailyrewardbtn", &D::dailyrewardbtn);
    d.op("ClaimReward", &D::ClaimReward);
    d.op("UpdateRewardButton", &D::UpdateRewardButton);
    d.op("BeatButton", &D::BeatButton);
    d.op("PanelFadeIn", &D::PanelFadeIn);
    d.op("PanelFadeOut", &D::PanelFadeOut);
    d.op("DeactivateObject", &D::DeactivateObject);
    d.op("ItemAnimateAfterFadeIn", &D::ItemAnimateAfterFadeIn);
    d.op("OpenDailyRewardRoutine", &D::OpenDailyRewardRoutine);
    d.op("CoinAttractionWork", &D::CoinAttractionWork);
    d.op("SpreadingCoins", &D::SpreadingCoins);
    d.op("CoinAttractionPS", &D::CoinAttractionPS);
    d.op("CloseDailyRewardRoutine", &D::CloseDailyRewardRoutine);
    d.op("OnClickEffects", &D::OnClickEffects);
}

namespace {

using sluice::Prefs;
using sluice::SceneObject;
using SceneCalls::setActive;

// Consecutive months differ by exactly 1, also over New Year: with months counted from 1, December
// 2024 is 2024 * 12 + 12 = 24300 and January 2025 is 24301.
int monthIndex(const sluice::Calendar::Date& date) { return date.year * 12 + date.month; }

// The two flags are set together as opposites, so the animator does not see the chest as closed
// and opening at once.
void setChest(const sluice::Ref<sluice::Animator>& chest, bool closed) {
    if (!chest) return;
    chest->setBool("chestClosed", closed);
    chest->setBool("chestOpening", !closed);
}

// Puts `o` first among its parent's children: the others go back to the end in their order.
void makeFirstChild(SceneObject& o) {
    SceneObject* parent = o.parent();
    if (!parent) return;
    // The pointers are collected first because moving children changes the very list the loop
    // would be walking.
    std::vector<SceneObject*> others;
    for (auto& ch : parent->children())
        if (ch.get() != &o) others.push_back(ch.get());
    // With children A, o, B: moving A gives o, B, A, and moving B gives o, A, B. The object itself
    // is not moved, and the released child goes straight to the same parent.
    for (SceneObject* ch : others) parent->adoptChild(parent->releaseChild(ch));
}

}  // namespace

// Days are compared only within the same month. After a claim on the 31st, the 1st of the next
// month is open because its month index is higher, although 1 < 31. If the clock is set back to an
// earlier month, the claim stays shut.
bool DailyRewardSystem::ClaimOpen() const {
    auto& prefs = Prefs::instance();
    const auto today = sluice::Calendar::today();
    const int lastMonth = prefs.getInt(LastClaimMonthKey, 0);
    const int now = monthIndex(today);
    if (now > lastMonth) return true;  // also a store from before the month was kept
    return now == lastMonth && prefs.getInt(LastClaimKey, 0) < today.day;
}

// The panel is shrunk to nothing here so that the first OpenDailyRewardRoutine has something to
// grow from.
void DailyRewardSystem::start() {
    setChest(chestAnimator, true);
    UpdateRewardButton();
    if (rewardPanel) rewardPanel->setLocalScale({0, 0});
}

void DailyRewardSystem::UpdateRewardButton() {
    auto& prefs = Prefs::instance();
    int i = prefs.getInt(DayIndexKey, 0);
    // Taken before the wrap below, so it can equal the number of buttons.
    d = i;
    // After the last of seven days the stored index is 7; it goes back to 0 and the label reads
    // "Day 1". This comes before the label check, so the wrap is stored even when there is no
    // label.
    if (i >= static_cast<int>(rewardButtons.size())) {
        prefs.setInt(DayIndexKey, 0);
        i = 0;
    }
    if (!rewardText) return;
    if (!ClaimOpen()) rewardText->setText("Rewarded");
    else rewardText->setText("Day " + std::to_string(i + 1));
}

void DailyRewardSystem::UpdateRewardButtons() {
    setActive(rewardButtonsScreen, true);
    const int count = static_cast<int>(rewardButtons.size());
    int i = Prefs::instance().getInt(DayIndexKey, 0);
    // The same wrap as in UpdateRewardButton, but for this call alone; the store is left as it is.
    if (i < 0 || i >= count) i = 0;
    for (auto& b : rewardButtons)
        if (b) b->setInteractable(false);
    if (rewardedStatusText) rewardedStatusText->setText("GET REWARD!");
    // The stored index names the next day to claim. With seven buttons and index 3, an open claim
    // enables button 3 (day 4), while a closed one marks button 2 (day 3). Index 0 when closed
    // means the last day was just claimed, so button 6 is marked.
    if (ClaimOpen()) {
        if (count > 0 && rewardButtons[i]) rewardButtons[i]->setInteractable(true);
    } else {
        // Point at the day claimed last.
        i = i == 0 ? count - 1 : i - 1;
        if (rewardedStatusText) rewardedStatusText->setText("REWARDED!");
    }
    // A panel without day buttons has nothing to mark.
    if (count == 0) {
        // With no buttons and the claim shut, i is now -1; leaving here keeps it from being used
        // as an index below.
        PanelFadeIn();
        return;
    }
    // Lists shorter than the button list, empty entries and objects without an image are passed
    // over.
    auto mark = [](const std::vector<sluice::Ref<SceneObject>>& objects, int at, const sluice::SpriteRef& sprite) {
        if (at >= static_cast<int>(objects.size()) || !objects[at]) return;
        if (auto* img = objects[at]->getComponent<sluice::Image>()) img->setSprite(sprite);
    };
    mark(greenLineObjects, i, greenLine);
    mark(greenStarObjects, i, greenStar);
    if (SceneObject* button = rewardButtons[i] ? &rewardButtons[i]->object() : nullptr) {
        if (rewardedStatusText) rewardedStatusText->object().setParent(button, false);
        if (greenLightBG) {
            greenLightBG->setParent(button, false);
            greenLightBG->setLocalPosition({0, 0});
            // Drawn behind the day's picture and amount.
            makeFirstChild(*greenLightBG);
        }
    }
    PanelFadeIn();
}

void DailyRewardSystem::dailyrewardbtn() { sluice::Analytics::logEvent("dailyreward_btn_clicked"); }

// The event, the sound and the haptic pulse come before any check, so a refused tap still gets
// them. A granted claim then starts the pop-up, stores coins, date and next day, and refreshes the
// label last.
void DailyRewardSystem::ClaimReward(std::string data) {
    sluice::Analytics::logEvent("claimed_day" + std::to_string(d));
    const auto fields = ButtonArgument::pair(data, ButtonArgument::looseInteger);
    ServiceCalls::play(&Audio_Controller::_bigKnife);
    ServiceCalls::mediumHaptic();
    // A picture outside the list shows the first one; only numbers that do not read stop the claim.
    if (!fields) {
        sluice::Log::write("DailyRewardSystem: bad reward argument \"" + data + "\", expected \"coins,picture\"");
        return;
    }
    const auto [coins, picture] = *fields;
    auto& prefs = Prefs::instance();
    const auto today = sluice::Calendar::today();
    const int i = prefs.getInt(DayIndexKey, 0);
    const int L = prefs.getInt(LastClaimKey, 0);
    // Stays null when the index lies outside the list; the claim itself does not depend on the
    // button.
    sluice::Button* button = i >= 0 && i < static_cast<int>(rewardButtons.size()) ? rewardButtons[i].get() : nullptr;
    // Already claimed today (a second tap while the pop-up opens): the day's button goes dead and
    // nothing more is granted.
    if (L == today.day && prefs.getInt(LastClaimMonthKey, 0) == monthIndex(today)) {
        if (button) button->setInteractable(false);
        return;
    }
    // Ends the endless pulse that BeatButton may have started on this button.
    if (button) sluice::Tweens::kill(button->object());
    OpenDailyRewardRoutine(picture);
    prefs.setInt("CurrencyTokens", Saturating::add(prefs.getInt("CurrencyTokens", 0), coins));
    prefs.setInt(LastClaimKey, today.day);
    prefs.setInt(LastClaimMonthKey, monthIndex(today));
    // May reach the number of buttons; UpdateRewardButton at the end wraps it. That wrap comes
    // after the save, but were it lost, the next start would do it again.
    prefs.setInt(DayIndexKey, i + 1);
    prefs.save();
    setActive(rewardPanel, true);
    if (rewardPanelText) rewardPanelText->setText("You received " + std::to_string(coins) + " coins!");
    // Has to follow the writes above: it reads the store again, finds today claimed and shows
    // "Rewarded".
    UpdateRewardButton();
}

// Starts the visual part only and grants nothing. Without a panel the chain stops here, since
// CoinAttractionWork hangs on the panel's tween.
void DailyRewardSystem::OpenDailyRewardRoutine(int index) {
    if (rewardSpriteToShow && !rewardSprites.empty())
        rewardSpriteToShow->setSprite(index >= 0 && index < static_cast<int>(rewardSprites.size()) ? rewardSprites[index]
                                                                                                     : rewardSprites[0]);
    if (rewardPanel) {
        rewardPanel->setActive(true);
        // The tween can outlast this component, so it holds a Ref and checks it before going on.
        sluice::Tweens::scale(*rewardPanel, {1, 1}, 0.5f).setEase("OutBack").onComplete([self = sluice::Ref<DailyRewardSystem>(this)] {
            if (self) self->CoinAttractionWork();
        });
    }
    if (rewardLightBG) {
        // One endless turn at a time, however many claims this scene sees.
        sluice::Tweens::kill(*rewardLightBG);
        // The killed turn may have stopped at any angle; each new one starts from zero.
        rewardLightBG->setLocalRotation(0);
        // A full turn at constant speed ends where it began, so the restart every 3 seconds does
        // not show.
        sluice::Tweens::rotate(*rewardLightBG, 360, 3, true).setEase("Linear").setLoops(-1, sluice::LoopType::Restart);
    }
}

// Runs once the panel has grown. The spreading sound follows after 0.4 s and the counter after 2
// s, which leaves the coins time to fly first.
void DailyRewardSystem::CoinAttractionWork() {
    setChest(chestAnimator, false);
    // Off and on again starts the coins afresh.
    setActive(coinAttractionPS, false);
    setActive(coinAttractionPS, true);
    invoke("CoinAttractionPS", 2);
    invoke("SpreadingCoins", 0.4f);
}

void DailyRewardSystem::SpreadingCoins() {
    if (auto* audio = Audio_Controller::Instance) audio->CoinSpreading();
}

// A plain method that invoke can reach by name; the waiting itself needs a routine.
void DailyRewardSystem::CoinAttractionPS() { startRoutine(GraduallyUpdateUI()); }

// Counts from whatever the menu's text shows to the stored balance, in about 0.7 s (ten waits of
// 0.07 s), then starts the closing.
sluice::Routine DailyRewardSystem::GraduallyUpdateUI() {
    auto& prefs = Prefs::instance();
    const int target = prefs.getInt("CurrencyTokens", 0);
    // Looked up afresh at each step, because the menu may go away while the routine waits.
    auto coinText = [] { return Display_Controller::_instance ? Display_Controller::_instance->currencyTokensText.get() : nullptr; };
    int current = 0;
    if (auto* text = coinText()) current = ButtonArgument::looseInteger(text->text()).value_or(0);
    const int steps = 10;
    const float delay = 0.07f;
    // Whole-number division drops the remainder: from 120 to 175 the step is 5 and ten steps reach
    // 170. The EditCurrentTokensUI call after the loop puts the exact 175 in place.
    const int increment = (target - current) / steps;
    if (auto* audio = Audio_Controller::Instance) audio->CoinCollection();
    for (int s = 0; s < steps; ++s) {
        current += increment;
        if (auto* text = coinText()) text->setText(std::to_string(current));
        ServiceCalls::mediumHaptic();
        co_await sluice::WaitForSeconds{delay};
    }
    if (auto* menu = Display_Controller::_instance) menu->EditCurrentTokensUI();
    invoke("CloseDailyRewardRoutine", 0);
}

void DailyRewardSystem::CloseDailyRewardRoutine() {
    setChest(chestAnimator, true);
    if (rewardPanel) {
        // The callback keeps its own Ref to the panel, so hiding it does not depend on this
        // component still being there.
        sluice::Ref<SceneObject> panel = rewardPanel;
        sluice::Tweens::scale(*rewardPanel, {1, 1}, 0.5f).setEase("OutBack").onComplete([panel] {
            if (panel) panel->setActive(false);
        });
    }
    setActive(coinAttractionPS, false);
    // Later than the 0.5 s tween above, so the pop-up is hidden before the screen behind it
    // leaves.
    invoke("PanelFadeOut", 0.7f);
}

// The screen is made transparent and moved down before it is switched on, so it does not flash up
// in its final place. The items are shrunk and shifted left for ItemAnimation to bring in.
void DailyRewardSystem::PanelFadeIn() {
    if (canvasGroup) canvasGroup->setAlpha(0);
    if (rectTransform) rectTransform->setAnchoredPosition({0, -3000});
    setActive(rewardButtonsParent, true);
    if (rectTransform) sluice::Tweens::anchorMove(*rectTransform, {0, 0}, 0.15f);
    if (canvasGroup) sluice::Tweens::fade(*canvasGroup, 1, 0.1f);
    for (auto& item : rewardsBtnObjs) {
        if (!item) continue;
        item->setLocalScale({0, 0});
        item->setLocalPosition({-50, 0});
    }
    // Leaves the 0.15 s slide time to finish before the first item moves.
    invoke("ItemAnimateAfterFadeIn", 0.3f);
    ServiceCalls::play(&Audio_Controller::_bigKnife);
}

void DailyRewardSystem::ItemAnimateAfterFadeIn() { startRoutine(ItemAnimation()); }

sluice::Routine DailyRewardSystem::ItemAnimation() {
    // The routine walks its own copy, since the member list could change during a wait.
    auto items = rewardsBtnObjs;
    for (auto& item : items) {
        if (item) {
            sluice::Tweens::moveLocalX(*item, 176, 0.11f).setEase("OutBack");
            sluice::Tweens::scale(*item, {1, 1}, 0.1f).setEase("OutBounce");
        }
        // Less than the 0.11 s move, so neighbouring items overlap. An empty entry also takes its
        // wait and its sound, which keeps the rhythm.
        co_await sluice::WaitForSeconds{0.08f};
        ServiceCalls::play(&Audio_Controller::_popup);
    }
}

// First sets the fully shown state, so the exit starts from the same place even if the entrance
// was cut short.
void DailyRewardSystem::PanelFadeOut() {
    if (canvasGroup) canvasGroup->setAlpha(1);
    if (rectTransform) rectTransform->setAnchoredPosition({0, 0});
    if (rectTransform) sluice::Tweens::anchorMove(*rectTransform, {0, -3000}, 0.5f);
    if (canvasGroup) sluice::Tweens::fade(*canvasGroup, 0, 0.5f);
    // Hidden before the fade has run its course.
    invoke("DeactivateObject", 0.21f);
    ServiceCalls::play(&Audio_Controller::_bigKnife);
}

void DailyRewardSystem::DeactivateObject() { setActive(rewardButtonsParent, false); }

// Pulses the next day's button between 0.95 and 1.08 until its tween is killed, as ClaimReward
// does. An index not yet wrapped is simply ignored.
void DailyRewardSystem::BeatButton() {
    const int i = Prefs::instance().getInt(DayIndexKey, 0);
    if (i < 0 || i >= static_cast<int>(rewardButtons.size()) || !rewardButtons[i]) return;
    SceneObject& button = rewardButtons[i]->object();
    button.setLocalScale({0.95f, 0.95f});
    sluice::Tweens::scale(button, {1.08f, 1.08f}, 0.3f).setEase("InOutSine").setLoops(-1, sluice::LoopType::Yoyo);
}

void DailyRewardSystem::OnClickEffects(std::string clip) {
    if (auto* audio = Audio_Controller::Instance) audio->PlaySound(sluice::SoundRef{clip}, 1.0f);
    ServiceCalls::mediumHaptic();
}
