#pragma once
#include <functional>
#include <vector>

#include "platform/engine/Assets.h"
#include "platform/engine/Component.h"
#include "platform/engine/Describe.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/Text.h"

class PlaySceneAnimatios;

/// The play scene's display and its end-of-mission screens.
class In_Mission_Menus_Manager final : public sluice::Component {
    SLUICE_COMPONENT(In_Mission_Menus_Manager)
public:
    sluice::Ref<sluice::SceneObject> inPlayGraphicsScreen;
    sluice::Ref<sluice::SceneObject> bufferScreen;
    sluice::Ref<sluice::SceneObject> conclusionScreen;
    sluice::Ref<sluice::SceneObject> missionUnsuccessfulScreen;
    sluice::Ref<sluice::SceneObject> retry;
    sluice::Ref<sluice::SceneObject> passOver;
    sluice::Ref<sluice::SceneObject> purchasePopup;
    sluice::Ref<sluice::SceneObject> purchasePopupParent;
    sluice::Ref<sluice::SceneObject> storeScreen;
    sluice::Ref<sluice::SpriteRenderer> bufferingFilter;
    static inline In_Mission_Menus_Manager* _instance = nullptr;
    sluice::Ref<sluice::Text> inPlayCurrentMission;
    sluice::Ref<sluice::Text> inConclusionMission;
    sluice::Ref<sluice::Text> inPlayCTOnHand;
    sluice::Ref<sluice::Text> currencyTokensOnHandGO;
    sluice::Ref<sluice::Text> currencyTokensIncentive;
    std::vector<sluice::Ref<sluice::Image>> missionSprites = std::vector<sluice::Ref<sluice::Image>>(5);
    std::vector<sluice::Ref<sluice::Image>> missionSucceededSprites = std::vector<sluice::Ref<sluice::Image>>(5);
    std::vector<sluice::SpriteRef> proceedingSprites = std::vector<sluice::SpriteRef>(4);
    std::vector<sluice::Ref<sluice::Image>> conclusionSprites = std::vector<sluice::Ref<sluice::Image>>(5);
    std::vector<sluice::Ref<sluice::Image>> conclusionSucceededSprites = std::vector<sluice::Ref<sluice::Image>>(5);
    sluice::Ref<sluice::SceneObject> tryActivePNG1;
    sluice::Ref<sluice::SceneObject> tryActivePNG2;
    sluice::Ref<sluice::SceneObject> tryActivePNG3;
    sluice::Ref<sluice::SceneObject> inPlayTryActivePNG1;
    sluice::Ref<sluice::SceneObject> inPlayTryActivePNG2;
    sluice::Ref<sluice::SceneObject> inPlayTryActivePNG3;
    sluice::Ref<sluice::SceneObject> doubleRewardBtn;
    sluice::Ref<sluice::SceneObject> coinAttractionPS;
    sluice::Ref<sluice::SceneObject> confettiPS;
    sluice::Ref<PlaySceneAnimatios> playSceneAnimations;

    void awake() override;
    void start() override;
    void onDestroy() override;

    /// Shows `coin` in `_coinText`; an empty text is skipped.
    void EditCurrenyTokensUI(sluice::Ref<sluice::Text> _coinText, int coin);
    /// 0 to 3 try icons lit on both sets; any other value changes nothing.
    void ChangeTriesInMission(int life);
    /// The level type's icon on `_coin`; an unknown type leaves it.
    void ChangeMissionSpriteAccrodingly(int _type, sluice::Ref<sluice::Image> _coin);
    /// The display's strip: the five missions of the current one's group.
    void ChangeAllSpritesOnStartMission();
    /// The success panel's strip, the same way.
    void ChangeMissionSpriteOnConclusion();

    void OnClickEffects();
    void InitializingTheMission(int _level);
    void ActivateMissionNavigatorScreen();
    void DeactivateMissionNavigatorScreen();
    void VisualEasingRedo();
    /// The black cover fading off while the level comes into view.
    sluice::Routine VisualEasing();
    sluice::Routine VisualEasingRedoRoutine();
    /// One second of an image's alpha going out (or in).
    sluice::Routine VisualEaseUI(bool fadeAway, sluice::Ref<sluice::Image> img);

    void ActivateMissionSucceeded();
    void ActivateMissionFinished();
    /// Reward, store, confetti and coins at once; panel, completion event and the next mission at 6 s.
    sluice::Routine ActivateMissionSuccessfulRoutine();
    /// Coins and tries saved and the failed panel 2 s after the failure.
    sluice::Routine ActivateMissionFinishedRoutine();
    void ConfettiAndCoinAttractionWork();
    void CoinAttractionWork();
    void SpreadingCoins();
    void CoinAttractionPS();
    /// Counts the display's coins up to the stored balance in ten steps.
    sluice::Routine GraduallyUpdateUI();

    void MissionRetry();
    void MissionUpcoming();
    void OpenMainMenusFromMission();
    void ActivateStoreScreen();

    /// Skip the mission by a rewarded video (needs the network).
    void MissionPassOver();
    /// The skip itself, paid by the ads controller: the next mission opens and loads.
    void PassOverReward();
    /// Skip for `ctPrice` coins, or the not-enough-coins pop-up.
    void MissionPassCheck(int ctPrice);
    void ClosePurchasePopUp();
    /// Scales `obj` from `startScale` to `endScale` over `duration` scaled seconds, then `onComplete`.
    sluice::Routine AnimateScale(sluice::Ref<sluice::SceneObject> obj, sluice::Vec2 startScale, sluice::Vec2 endScale,
                                 float duration, std::function<void()> onComplete);
    /// Double the reward by a rewarded video (needs the network).
    void MultiplyingCurrecyTokens();
    /// The doubled reward, paid by the ads controller: reward counted once more, coins fly again.
    void GiveMultiplyReward();
    /// One try for 500 coins, while there are 2 or fewer.
    void PurchasePlayTries();
    /// One try, no coins; nothing at 3 or more.
    void PurchaseTryWatchingAd();
    /// The failure panel's coins again from the store (after buying in the store).
    void EditCurrenyTokensUIAfterPurchaseonStore();
    void BlockAdvertisements();

    /// Coins for winning a mission of that level type.
    static int RewardFor(int levelType);

private:
    sluice::Routine CoverFade(bool reload);
    void fillStrip(std::vector<sluice::Ref<sluice::Image>>& icons, std::vector<sluice::Ref<sluice::Image>>& marks,
                   bool logGroup);
};
