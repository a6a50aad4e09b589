#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Describe.h"

/// The state of the mission in play: coins and tries on hand, goblins, and the once-only outcome.
class Game_App_Controller final : public sluice::Component {
    SLUICE_COMPONENT(Game_App_Controller)
public:
    static inline Game_App_Controller* instance = nullptr;

    bool missionFinished = false;
    bool missionSuccessful = false;
    int currenyTokensOnHand = 0;
    int incentiveCurrencyTokens = 0;
    int _triesToPlay = 0;
    int _overAllEnemies = 0;
    int _overallEnemiesFinished = 0;

    void awake() override;
    void start() override;
    void onDestroy() override;

    /// Declares the mission failed, once.
    void MissionFinished();
    /// Declares the mission succeeded, once.
    void MissionSucceeded();
    void IntShow();
    void CurrencyTokensNewAddition(int add);
    void RedoOriginalParameters();
    /// Hero collides with goblins, lava and toxic air again.
    void RedoCollidingEffect();
};
