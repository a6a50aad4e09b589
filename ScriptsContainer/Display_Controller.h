#pragma once
#include "ScriptsContainer/Animations/GeneralPanelAnim.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Component.h"
#include "platform/engine/Describe.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

/// The main menu: coin balance, settings switches, tries, and starting a chosen mission.
/// Every value it shows is read from the preference store when needed.
class Display_Controller final : public sluice::Component {
    SLUICE_COMPONENT(Display_Controller)
public:
    sluice::Ref<sluice::SceneObject> missionNavigator;
    sluice::Ref<sluice::SceneObject> mainScreen;
    sluice::Ref<sluice::SceneObject> noMoreTriesScreen;
    sluice::Ref<sluice::SceneObject> getCurrencyTokenScreen;
    sluice::Ref<sluice::SceneObject> tryActivePNG1;
    sluice::Ref<sluice::SceneObject> tryActivePNG2;
    sluice::Ref<sluice::SceneObject> tryActivePNG3;
    sluice::Ref<sluice::Image> bgAudio;
    sluice::Ref<sluice::Image> sfxAudio;
    sluice::Ref<sluice::Image> vibration;
    /// Shared by the three switches.
    sluice::SpriteRef activeSprite;
    sluice::SpriteRef inactiveSprite;
    static inline Display_Controller* _instance = nullptr;
    sluice::Ref<sluice::Text> currencyTokensText;
    sluice::Ref<GeneralPanelAnim> panelAnimMissionsTab;
    sluice::Ref<GeneralPanelAnim> panelAnimConfigScreen;
    sluice::Ref<GeneralPanelAnim> mainscreenanim;
    sluice::Ref<sluice::SceneObject> loadingscreen;

    /// Sets the instance, then writes the first-run values once per installation.
    void awake() override;
    void start() override;
    void onDestroy() override;

    /// Shows the stored coin balance.
    void EditCurrentTokensUI();
    void ActivateMissionNavigatorScreen();
    void DeactivateMissionNavigatorScreen();
    void ActivateSettingsScreen();
    /// Logs "setting_btn_clicked": the settings event is counted on closing.
    void DeactivateSettingsScreen();
    void ActivateNoMoreTriesScreen();
    void DeactivateNoMoreTriesScreen();
    void ActivateGetCurrencyTokensScreen();
    void DeactivateGetCurrencyTokensScreen();
    /// Shows `tryCount` (0 to 3) try icons; any other value leaves them as they are.
    void ModifyTriesUI(int tryCount);
    /// One try for 500 coins while the player holds at most 2; too few coins opens the get-coins panel.
    void AddNewTry();
    /// The coin gift: 50 more, no limit.
    void AddNewCurrencyTokens();
    void SwitchBGAudio();
    void SwitchSFX();
    /// The click's haptic pulse still comes with the old setting.
    void SwitchVibration();
    /// Applies the stored switches (only 1 is on) to the audio sources and the icons.
    void AdjustAllSettings();
    void BringBackChanges();
    /// Starts mission `_level` (1 to 100): loading screen, then the play scene 3 s later.
    void GetMission(int _level);
    /// 1 s into a mission start: the loading interstitial, when the remote switch allows it.
    void initftn();

    sluice::Routine VisualEasing();
};
