/*
 * Drives the menu's panels, coin text, try icons and setting switches, with the preference store
 * as the single source for the numbers and switches shown. Actions write the store first and then
 * refresh the display from it, so the order of those two steps matters. Choosing a mission stores
 * its number, puts up the loading screen and starts two separate timers, one for an advertisement
 * and one for the scene change. Other scripts reach the live menu through the static instance,
 * which is set on awake and cleared on destruction.
 */
#include "ScriptsContainer/Display_Controller.h"

#include <string>

#include "ScriptsContainer/Audio_Controller.h"
#include "ScriptsContainer/HapticScripts/Haptic_Controller.h"
#include "ScriptsContainer/Saturating.h"
#include "ScriptsContainer/SceneCalls.h"
#include "ScriptsContainer/ServiceCalls.h"
#include "services/AdsController.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/data/ProjectFile.h"
#include "platform/engine/SceneObject.h"
#include "platform/sdk/Analytics.h"

using sluice::Prefs;

// "initftn" is started by name from GetMission, so its op must keep that name.
SLUICE_DESCRIBE(Display_Controller) {
    d.field("missionNavigator", &Display_Controller::missionNavigator);
    d.field("mainScreen", &Display_Controller::mainScreen);
    d.field("noMoreTriesScreen", &Display_Controller::noMoreTriesScreen);
    d.field("getCurrencyTokenScreen", &Display_Controller::getCurrencyTokenScreen);
    d.field("tryActivePNG1", &Display_Controller::tryActivePNG1);
    d.field("tryActivePNG2", &Display_Controller::tryActivePNG2);
    d.field("tryActivePNG3", &Display_Controller::tryActivePNG3);
    d.field("bgAudio", &Display_Controller::bgAudio);
    d.field("sfxAudio", &Display_Controller::sfxAudio);
    d.field("vibration", &Display_Controller::vibration);
    d.field("activeSprite", &Display_Controller::activeSprite);
    d.field("inactiveSprite", &Display_Controller::inactiveSprite);
    d.field("currencyTokensText", &Display_Controller::currencyTokensText);
    d.field("panelAnimMissionsTab", &Display_Controller::panelAnimMissionsTab);
    d.field("panelAnimConfigScreen", &Display_Controller::panelAnimConfigScreen);
    d.field("mainscreenanim", &Display_Controller::mainscreenanim);
    d.field("loadingscreen", &Display_Controller::loadingscreen);
    d.op("EditCurrentTokensUI", &Display_Controller::EditCurrentTokensUI);
    d.op("ActivateMissionNavigatorScreen", &Display_Controller::ActivateMissionNavigatorScreen);
    d.op("DeactivateMissionNavigatorScreen", &Display_Controller::DeactivateMissionNavigatorScreen);
    d.op("ActivateSettingsScreen", &Display_Controller::ActivateSettingsScreen);
    d.op("DeactivateSettingsScreen", &Display_Controller::DeactivateSettingsScreen);
    d.op("ActivateNoMoreTriesScreen", &Display_Controller::ActivateNoMoreTriesScreen);
    d.op("DeactivateNoMoreTriesScreen", &Display_Controller::DeactivateNoMoreTriesScreen);
    d.op("ActivateGetCurrencyTokensScreen", &Display_Controller::ActivateGetCurrencyTokensScreen);
    d.op("DeactivateGetCurrencyTokensScreen", &Display_Controller::DeactivateGetCurrencyTokensScreen);
    d.op("ModifyTriesUI", &Display_Controller::ModifyTriesUI);
    d.op("AddNewTry", &Display_Controller::AddNewTry);
    d.op("AddNewCurrencyTokens", &Display_Controller::AddNewCurrencyTokens);
    d.op("SwitchBGAudio", &Display_Controller::SwitchBGAudio);
    d.op("SwitchSFX", &Display_Controller::SwitchSFX);
    d.op("SwitchVibration", &Display_Controller::SwitchVibration);
    d.op("AdjustAllSettings", &Display_Controller::AdjustAllSettings);
    d.op("BringBackChanges", &Display_Controller::BringBackChanges);
    d.op("GetMission", &Display_Controller::GetMission);
    d.op("initftn", &Display_Controller::initftn);
}

namespace {

using SceneCalls::setActive;

void clickSound() { ServiceCalls::play(&Audio_Controller::_click); }

// The haptic pulse asks no setting here; whatever switch is being changed, this runs before the
// change.
void clickFeedback() {
    clickSound();
    ServiceCalls::mediumHaptic();
}

// `on` means silent, so callers pass the negated setting.
void mute(const sluice::Ref<sluice::AudioSource>& source, bool on) {
    if (source) source->setMute(on);
}

}  // namespace

void Display_Controller::awake() {
    _instance = this;
    Prefs& prefs = Prefs::instance();
    // The program writes them at its start; a menu built without it still finds them.
    sluice::ProjectFile::current().writeFirstRunValues(prefs);
}

// Relies on awake having written the first-run values, because both the balance and the switches
// are read from the store here.
void Display_Controller::start() {
    EditCurrentTokensUI();
    AdjustAllSettings();
    // The banner carried over from the last scene always goes; a fresh one comes unless declined.
    if (auto* ads = AdsController::Instance) {
        if (ads->bannerView) ads->bannerView->Destroy();
        ads->ShowBannerAd();
    }
    if (auto* anim = mainscreenanim.get()) anim->PanelFadeIn();
}

void Display_Controller::onDestroy() {
    // A newer menu may already have put itself in the instance; the old one must not wipe that
    // out.
    if (_instance == this) _instance = nullptr;
}

void Display_Controller::EditCurrentTokensUI() {
    if (auto* t = currencyTokensText.get()) t->setText(std::to_string(Prefs::instance().getInt("CurrencyTokens", 0)));
}

void Display_Controller::ActivateMissionNavigatorScreen() {
    clickFeedback();
    if (auto* anim = panelAnimMissionsTab.get()) anim->PanelFadeIn();
    setActive(missionNavigator, true);
    sluice::Analytics::logEvent("start_btn_clicked");
}

void Display_Controller::DeactivateMissionNavigatorScreen() {
    clickFeedback();
    if (auto* anim = panelAnimMissionsTab.get()) anim->PanelFadeOut();
}

void Display_Controller::ActivateSettingsScreen() {
    clickFeedback();
    if (auto* anim = panelAnimConfigScreen.get()) anim->PanelFadeIn();
}

void Display_Controller::DeactivateSettingsScreen() {
    clickFeedback();
    if (auto* anim = panelAnimConfigScreen.get()) anim->PanelFadeOut();
    sluice::Analytics::logEvent("setting_btn_clicked");
}

void Display_Controller::ActivateNoMoreTriesScreen() {
    setActive(noMoreTriesScreen, true);
    // The icons are brought up to date on opening, since the count may have changed while the
    // panel was hidden.
    ModifyTriesUI(Prefs::instance().getInt("TryCount", 0));
}

void Display_Controller::DeactivateNoMoreTriesScreen() { setActive(noMoreTriesScreen, false); }

void Display_Controller::ActivateGetCurrencyTokensScreen() { setActive(getCurrencyTokenScreen, true); }

void Display_Controller::DeactivateGetCurrencyTokensScreen() { setActive(getCurrencyTokenScreen, false); }

// Each icon has its own threshold: a count of 2 lights the first and second and turns the third
// off.
void Display_Controller::ModifyTriesUI(int tryCount) {
    if (tryCount < 0 || tryCount > 3) return;
    setActive(tryActivePNG1, tryCount >= 1);
    setActive(tryActivePNG2, tryCount >= 2);
    setActive(tryActivePNG3, tryCount >= 3);
}

// With 700 coins and 2 tries, the player ends with 200 coins and 3 tries. With 500 coins or more
// and 3 tries nothing happens, while too few coins opens the coin panel whatever the number of
// tries.
void Display_Controller::AddNewTry() {
    Prefs& prefs = Prefs::instance();
    int coins = prefs.getInt("CurrencyTokens", 0);
    int tries = prefs.getInt("TryCount", 0);
    if (coins >= 500 && tries <= 2) {
        prefs.setInt("CurrencyTokens", coins - 500);
        // Reads the store, so it has to come after the new balance is written.
        EditCurrentTokensUI();
        prefs.setInt("TryCount", tries + 1);
        ModifyTriesUI(tries + 1);
    } else if (coins < 500) {
        ActivateGetCurrencyTokensScreen();
    }
}

void Display_Controller::AddNewCurrencyTokens() {
    Prefs& prefs = Prefs::instance();
    prefs.setInt("CurrencyTokens", Saturating::add(prefs.getInt("CurrencyTokens", 0), 50));
    EditCurrentTokensUI();
}

void Display_Controller::SwitchBGAudio() {
    clickFeedback();
    Prefs& prefs = Prefs::instance();
    // Anything but 1 counts as off, a missing entry too, so the first switch from there turns the
    // music on.
    prefs.setInt("BGAudio", prefs.getInt("BGAudio", 0) == 1 ? 0 : 1);
    AdjustAllSettings();
}

void Display_Controller::SwitchSFX() {
    clickFeedback();
    Prefs& prefs = Prefs::instance();
    prefs.setInt("SFXAudio", prefs.getInt("SFXAudio", 0) == 1 ? 0 : 1);
    AdjustAllSettings();
}

void Display_Controller::SwitchVibration() {
    clickFeedback();
    Prefs& prefs = Prefs::instance();
    int next = prefs.getInt("Vibration", 0) == 1 ? 0 : 1;
    prefs.setInt("Vibration", next);
    // The haptic controller holds its own copy of the setting, which AdjustAllSettings does not
    // touch, so it is handed over here.
    if (auto* haptic = Haptic_Controller::Instance) haptic->_vibration = next;
    AdjustAllSettings();
}

// Safe to repeat, as it sets every target from the store instead of flipping it. Without an audio
// controller the icons are still updated.
void Display_Controller::AdjustAllSettings() {
    Prefs& prefs = Prefs::instance();
    bool music = prefs.getInt("BGAudio", 0) == 1;
    bool effects = prefs.getInt("SFXAudio", 0) == 1;
    bool buzz = prefs.getInt("Vibration", 0) == 1;
    auto* audio = Audio_Controller::Instance;

    if (audio) mute(audio->bgAudioSeed, !music);
    if (auto* icon = bgAudio.get()) icon->setSprite(music ? activeSprite : inactiveSprite);

    // One effects switch covers the general, lava and water sources and the whole list of extra
    // ones; a new effects source has to be muted here as well.
    if (audio) {
        mute(audio->sfxAudioSeed, !effects);
        mute(audio->lavaAudioSeed, !effects);
        mute(audio->waterAudioSeed, !effects);
        for (auto& source : audio->sfxAudioMultipleSeed) mute(source, !effects);
    }
    if (auto* icon = sfxAudio.get()) icon->setSprite(effects ? activeSprite : inactiveSprite);

    if (auto* icon = vibration.get()) icon->setSprite(buzz ? activeSprite : inactiveSprite);
}

void Display_Controller::BringBackChanges() { clickSound(); }

// The number is stored before anything else, well ahead of the scene change. Closing the navigator
// also gives the click feedback, so none is added here.
void Display_Controller::GetMission(int _level) {
    Prefs::instance().setInt("SelectedMission", _level);
    DeactivateMissionNavigatorScreen();
    setActive(mainScreen, false);
    // This timer runs for 3 s regardless of the one for initftn, so the scene loads whether or not
    // an advertisement was asked for.
    startRoutine(VisualEasing());
    setActive(loadingscreen, true);
    invoke("initftn", 1);
}

// Fires about 2 s before the scene change. Without an ads controller, or with its flag off, the
// loading screen just runs on.
void Display_Controller::initftn() {
    auto* ads = AdsController::Instance;
    if (!ads || !ads->loadinginitbool) return;
    ads->ShowInterstitialAd();
    sluice::Log::write("init calld");
}

// A routine so that the loading screen can stay up during the wait; the scene change is its last
// act.
sluice::Routine Display_Controller::VisualEasing() {
    co_await sluice::WaitForSeconds{3};
    sluice::Application::current().scenes().loadScene("Play_Scene");
}
