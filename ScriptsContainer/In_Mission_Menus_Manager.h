#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Describe.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

/// The play scene's display and its end-of-mission screens.
class In_Mission_Menus_Manager final : public sluice::Component {
    SLUICE_COMPONENT(In_Mission_Menus_Manager)
public:
    static inline In_Mission_Menus_Manager* _instance = nullptr;

    sluice::Ref<sluice::Text> inPlayCurrentMission;
    sluice::Ref<sluice::Text> inConclusionMission;
    sluice::Ref<sluice::Text> inPlayCTOnHand;
    sluice::Ref<sluice::Text> currencyTokensOnHandGO;
    sluice::Ref<sluice::Text> currencyTokensIncentive;
    std::vector<sluice::Ref<sluice::Image>> conclusionSucceededSprites;
    sluice::Ref<sluice::SceneObject> tryActivePNG1;
    sluice::Ref<sluice::SceneObject> tryActivePNG2;
    sluice::Ref<sluice::SceneObject> tryActivePNG3;
    sluice::Ref<sluice::SceneObject> inPlayTryActivePNG1;
    sluice::Ref<sluice::SceneObject> inPlayTryActivePNG2;
    sluice::Ref<sluice::SceneObject> inPlayTryActivePNG3;

    void awake() override;
    void onDestroy() override;

    /// Shows `coin` in `_coinText`; an empty text is skipped.
    void EditCurrenyTokensUI(sluice::Ref<sluice::Text> _coinText, int coin);
    /// 0 to 3 try icons lit on both sets; any other value changes nothing.
    void ChangeTriesInMission(int life);

    void ActivateMissionSucceeded();
    void ActivateMissionFinished();
    /// Reward, store, completion event and the next mission opened.
    sluice::Routine ActivateMissionSuccessfulRoutine();
    /// Coins and tries saved 2 s after the failure.
    sluice::Routine ActivateMissionFinishedRoutine();
    void ConfettiAndCoinAttractionWork();

    /// Coins for winning a mission of that level type.
    static int RewardFor(int levelType);
};
