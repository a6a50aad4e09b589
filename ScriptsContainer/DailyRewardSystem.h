#pragma once
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Component.h"
#include "platform/engine/Describe.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

/// The daily reward: seven day buttons claimed one a day in order, a chest pop-up with flying
/// coins and a counter, and the "Day N" / "Rewarded" label on the menu's entry button.
class DailyRewardSystem final : public sluice::Component {
    SLUICE_COMPONENT(DailyRewardSystem)
public:
    sluice::Ref<sluice::SceneObject> rewardPanel;
    sluice::Ref<sluice::SceneObject> rewardButtonsScreen;
    std::vector<sluice::Ref<sluice::Button>> rewardButtons;
    sluice::Ref<sluice::SceneObject> greenLightBG;
    std::vector<sluice::Ref<sluice::SceneObject>> greenLineObjects;
    sluice::SpriteRef greenLine;
    std::vector<sluice::Ref<sluice::SceneObject>> greenStarObjects;
    sluice::SpriteRef greenStar;
    sluice::Ref<sluice::SceneObject> rewardLightBG;
    std::vector<sluice::Ref<sluice::SceneObject>> rewardsBtnObjs;
    sluice::Ref<sluice::SceneObject> rewardButtonsParent;
    sluice::Ref<sluice::CanvasGroup> canvasGroup;
    sluice::Ref<sluice::RectTransform> rectTransform;
    sluice::Ref<sluice::SceneObject> coinAttractionPS;
    sluice::Ref<sluice::Text> rewardText;
    sluice::Ref<sluice::Text> rewardPanelText;
    sluice::Ref<sluice::Text> rewardedStatusText;
    std::vector<sluice::SpriteRef> rewardSprites;
    sluice::Ref<sluice::Image> rewardSpriteToShow;
    static inline const std::string LastClaimKey = "LastClaimDay";
    static inline const std::string DayIndexKey = "DayIndex";
    /// Year * 12 + month of the last claim: a new month opens the claim again, so a claim late
    /// in one month (the 31st) cannot shut the reward out of the shorter months after it.
    static inline const std::string LastClaimMonthKey = "LastClaimMonth";
    sluice::Ref<sluice::Animator> chestAnimator;
    /// "DayIndex" as the last label update read it (before its wrap), for the claim's event.
    int d = 0;

    void start() override;

    /// Opens the day buttons, only today's claim tappable.
    void UpdateRewardButtons();
    void dailyrewardbtn();
    /// `data` is "coins,picture"; anything else stops after the click feedback, logged.
    void ClaimReward(std::string data);
    /// Wraps "DayIndex" after the last day and sets the entry label.
    void UpdateRewardButton();
    void BeatButton();
    void PanelFadeIn();
    void PanelFadeOut();
    void DeactivateObject();
    void ItemAnimateAfterFadeIn();
    void OpenDailyRewardRoutine(int index);
    void CoinAttractionWork();
    void SpreadingCoins();
    void CoinAttractionPS();
    void CloseDailyRewardRoutine();
    /// A clip by name, at full volume, and a haptic pulse.
    void OnClickEffects(std::string clip);

    /// The menu's coin text counts up to the balance in ten steps.
    sluice::Routine GraduallyUpdateUI();
    /// The day buttons slide and pop in one after another.
    sluice::Routine ItemAnimation();

    /// True while today's reward is waiting: a later day of the month of the last claim, or a
    /// later month.
    bool ClaimOpen() const;
};
