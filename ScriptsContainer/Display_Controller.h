#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Describe.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Text.h"

/// The main menu: coin balance, settings switches, tries, and starting a chosen mission.
class Display_Controller final : public sluice::Component {
    SLUICE_COMPONENT(Display_Controller)
public:
    static inline Display_Controller* _instance = nullptr;

    sluice::Ref<sluice::Text> currencyTokensText;

    void awake() override;
    void onDestroy() override;

    /// Shows the stored coin balance.
    void EditCurrentTokensUI();
    /// Starts mission `_level` (1 to 100): loading screen, then the play scene 3 s later.
    void GetMission(int _level);
};
