/*
 * Keeps one handle per ad format and takes it through load, show and close, with some formats
 * reloading on close. start() initializes the service, whose completion posts the first loads to
 * the main thread; four seconds in, the remote switches are read and the banner comes up. Service
 * callbacks hold a Ref to the controller and test it before touching its state. Showing an
 * interstitial or a video sets isShowingInt, a delayed Intbool() clears it, and onAppPause() reads
 * it so that coming back from an ad does not bring up an app-open ad. Rewards are owed as bool
 * flags, which GiveRewardHere() pays and clears.
 */
#include "services/AdsController.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "ScriptsContainer/In_Mission_Menus_Manager.h"
#include "ScriptsContainer/Mission_Navigator.h"
#include "ScriptsContainer/SceneCalls.h"
#include "platform/engine/Application.h"
#include "platform/engine/Device.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/MainThreadQueue.h"
#include "platform/sdk/RemoteConfig.h"
#include "platform/ui/Text.h"
#include "services/ShowToast.h"
#include "services/store.h"

using sluice::AdFormat;
using sluice::Ads;
using sluice::Ref;

// The names given to invoke() in this class (GetRemoteValues, loadingfalse, bannershow, Intbool,
// Adshow, sceneftn) are all ops here, so a rename has to cover both strings.
SLUICE_DESCRIBE(AdsController) {
    using A = AdsController;
    d.field("interstitialAd", &A::interstitialAd);
    d.field("rewardedAd", &A::rewardedAd);
    d.field("appOpenAd", &A::appOpenAd);
    d.field("_nativeOverlayAd", &A::_nativeOverlayAd);
    d.field("BannerId", &A::BannerId);
    d.field("InterstitialId", &A::InterstitialId);
    d.field("RewardedId", &A::RewardedId);
    d.field("appopenadID", &A::appopenadID);
    d.field("NativeId", &A::NativeId);
    d.field("testDeviceId", &A::testDeviceId);
    d.field("loadNativeOnInit", &A::loadNativeOnInit);
    d.field("loadingscreen", &A::loadingscreen);
    d.field("openadloadingsc", &A::openadloadingsc);
    d.field("nativeclosepanel", &A::nativeclosepanel);
    d.field("nativeclosebutton", &A::nativeclosebutton);
    d.field("nativeclosetext", &A::nativeclosetext);
    d.field("isShowingInt", &A::isShowingInt);
    d.field("intbool", &A::intbool);
    d.field("rewardbool", &A::rewardbool);
    d.field("loading", &A::loading);
    d.field("nativereward", &A::nativereward);
    d.field("isappopenbool", &A::isappopenbool);
    d.field("loadinginitbool", &A::loadinginitbool);
    d.field("showInterstitialAdbool", &A::showInterstitialAdbool);
    d.field("showBannerAdbool", &A::showBannerAdbool);
    d.field("passOverBool", &A::passOverBool);
    d.field("multiplyCoinsBool", &A::multiplyCoinsBool);
    d.field("unlockLevelOnAdBool", &A::unlockLevelOnAdBool);
    d.field("showIntAdCounterOnComplete", &A::showIntAdCounterOnComplete);
    d.field("showIntAdCounterOnFail", &A::showIntAdCounterOnFail);
    d.field("playCounterForComplete", &A::playCounterForComplete);
    d.field("playCounterForFail", &A::playCounterForFail);
    d.op("ShowBannerAd", &A::ShowBannerAd);
    d.op("HideBannerAd", &A::HideBannerAd);
    d.op("againShowBanner", &A::againShowBanner);
    d.op("bannershow", &A::bannershow);
    d.op("RequestAndLoadInterstitialAd", &A::RequestAndLoadInterstitialAd);
    d.op("ShowInterstitialAd", &A::ShowInterstitialAd);
    d.op("DestroyInterstitialAd", &A::DestroyInterstitialAd);
    d.op("RequestAndLoadRewardedAd", &A::RequestAndLoadRewardedAd);
    d.op("ShowRewardedVideoAd", &A::ShowRewardedVideoAd);
    d.op("RequestAndLoadAppOpenAd", &A::RequestAndLoadAppOpenAd);
    d.op("ShowAdIfAvailable", &A::ShowAdIfAvailable);
    d.op("Adshow", &A::Adshow);
    d.op("showAppOpenAD", &A::showAppOpenAD);
    d.op("DestroyAppOpenAd", &A::DestroyAppOpenAd);
    d.op("LoadAd", &A::LoadAd);
    d.op("RenderAd", &A::RenderAd);
    d.op("ShowAd", &A::ShowAd);
    d.op("HideAd", &A::HideAd);
    d.op("DestroyAd", &A::DestroyAd);
    d.op("OnButtonClick", &A::OnButtonClick);
    d.op("requestforward", &A::requestforward);
    d.op("requestrewarded", &A::requestrewarded);
    d.op("requestafterdelay", &A::requestafterdelay);
    d.op("requestifsplashoff", &A::requestifsplashoff);
    d.op("sceneftn", &A::sceneftn);
    d.op("sceneloadmainmenu1", &A::sceneloadmainmenu1);
    d.op("tostt", &A::tostt);
    d.op("HandleInitCompleteAction", &A::HandleInitCompleteAction);
    d.op("GetRemoteValues", &A::GetRemoteValues);
    d.op("loadingfalse", &A::loadingfalse);
    d.op("GiveRewardHere", &A::GiveRewardHere);
    d.op("Intbool", &A::Intbool);
}

namespace {

// Read afresh on each call, so a purchase takes effect without a restart. A missing key reads as
// 0, which leaves ads on.
bool adsRemoved() { return sluice::Prefs::instance().getInt("removeads", 0) != 0; }

using SceneCalls::setActive;

}  // namespace

void AdsController::BannerView::Destroy() {
    // The flag makes a second call do nothing, so a handle is freed once however often the view is
    // taken down. A handle of 0 is not passed to the service.
    if (!destroyed_ && handle_ != 0)
        if (Ads* ads = Ads::current()) ads->destroy(handle_);
    destroyed_ = true;
}

AdsController::AdsController() {
    // Option is handed over by LoadAd() and Style by RenderAd(), so a change to Option shows only
    // from the next load on.
    Option.mediaAspectRatio = sluice::NativeAdOptions::MediaAspectRatio::Portrait;
    Option.adChoicesPlacement = sluice::NativeAdOptions::AdChoicesPlacement::TopRightCorner;
    Style.templateId = "medium";
}

void AdsController::awake() {
    // A second copy destroys its own object and leaves Instance alone, so the first copy keeps its
    // handles and timers.
    if (Instance && Instance != this) {
        object().destroy();
        return;
    }
    Instance = this;
    // Loaded ads, pending timers and running routines belong to this object and have to outlast a
    // scene change.
    sluice::Application::current().scenes().makePersistent(object());
}

void AdsController::onDestroy() {
    // A duplicate removed in awake() also ends up here; it must not clear the real Instance.
    if (Instance != this) return;
    Instance = nullptr;
    if (Ads* ads = Ads::current()) {
        // The banner goes through its view, which skips a handle already freed. The others are
        // plain handles, where 0 means there is nothing to free.
        if (bannerView) bannerView->Destroy();
        for (auto h : {interstitialAd, rewardedAd, appOpenAd, _nativeOverlayAd})
            if (h) ads->destroy(h);
    }
}

void AdsController::start() {
    if (Instance != this) return;  // a later copy on its way out
    // Start values, whatever the fields held before. GetRemoteValues() later replaces just those
    // the service has a value for.
    isappopenbool = true;
    loadinginitbool = true;
    showInterstitialAdbool = true;
    showBannerAdbool = true;

    if (Ads* ads = Ads::current()) {
        ads->initialize({});
        std::string device = testDeviceId;
        if (device.empty()) {
            auto listed = ads->configuredTestDeviceIds();
            if (!listed.empty()) device = listed.front();
        }
        ads->setTestDeviceIds({device});
        // Initialization can finish after this object is gone; the Ref then tests false and the
        // callback does nothing.
        Ref<AdsController> self(this);
        ads->initialize([self] {
            if (self) self->HandleInitCompleteAction();
        });
    }
    // Until loadingfalse() runs, onAppPause() returns early: leaving and coming back within the
    // first two seconds, for example, brings up no app-open ad.
    invoke("GetRemoteValues", 4);
    invoke("loadingfalse", 4);
}

void AdsController::HandleInitCompleteAction() {
    Ref<AdsController> self(this);
    // The loads are queued for the main thread instead of running inside the service's callback.
    // The Ref is tested in the queued task because the object can go between posting and running.
    // No interstitial is loaded here; that waits for requestforward() or a direct request.
    sluice::MainThreadQueue::post([self] {
        if (!self) return;
        self->RequestAndLoadRewardedAd();
        self->RequestAndLoadAppOpenAd();
        if (self->loadNativeOnInit) self->LoadAd();
    });
}

std::string AdsController::unitFor(const std::string& configured, AdFormat format) const {
    if (!configured.empty()) return configured;
    // Callers here check for the service first, so the empty result without one does not reach a
    // load.
    Ads* ads = Ads::current();
    return ads ? ads->unitId(format) : "";
}

// Every load in this class takes its request from here, so a setting added here reaches all
// formats.
sluice::AdRequest AdsController::CreateAdRequest() const { return {}; }

// Interstitial, rewarded and app-open ads load alike: the held one goes, a new one is asked for,
// and what arrives is kept with its format's handlers. A failed load leaves the handle empty.
void AdsController::requestFullScreen(AdFormat format, const std::string& configuredUnit, Ads::Handle AdsController::*held,
                                      bool AdsController::*loadedFlag, sluice::AdEvents (AdsController::*events)()) {
    Ads* ads = Ads::current();
    // The old ad is freed before the new one is asked for, so until the callback runs the handle
    // is 0 and the format counts as having no ad. The member pointers let one body serve three
    // formats: a rewarded load, for example, works on rewardedAd, rewardbool and rewardedEvents().
    if (this->*held && ads) ads->destroy(this->*held);
    this->*held = 0;
    if (!ads) return;
    Ref<AdsController> self(this);
    ads->load(format, unitFor(configuredUnit, format),
              [self, held, loadedFlag, events](Ads::Handle ad, std::optional<sluice::AdError> error) {
                  Ads* ads = Ads::current();
                  // There is no retry: after a failure the handle and the loaded flag stay as they
                  // are until somebody requests again.
                  if (!self || !ads || ad == 0 || error) return;
                  AdsController& owner = *self;
                  // Two requests can overlap, both starting from handle 0. The first ad to arrive
                  // is held, then the second replaces it and the first is freed here. The
                  // comparison keeps an ad from being freed if the same handle arrives again.
                  if (owner.*held && owner.*held != ad) ads->destroy(owner.*held);
                  owner.*held = ad;
                  if (loadedFlag) owner.*loadedFlag = true;
                  ads->setEvents(ad, (owner.*events)());
              },
              CreateAdRequest());
}

// Banner

void AdsController::ShowBannerAd() {
    if (adsRemoved() || !showBannerAdbool) return;
    // The previous banner is freed first, so replacing the view cannot leave its handle without an
    // owner.
    if (bannerView) bannerView->Destroy();
    Ads* ads = Ads::current();
    if (!ads) return;
    auto size = ads->anchoredAdaptiveBannerSize(sluice::Input::kScreenWidth);
    // Loaded or not, opened, closed or paid: the banner needs nothing from us, so it gets no handlers.
    Ads::Handle h = ads->loadBanner(unitFor(BannerId, AdFormat::Banner), size, sluice::AdPosition::Bottom, {},
                                    CreateAdRequest());
    // The view is kept even for handle 0, since Destroy() copes with that and bannershow() looks
    // only at whether a view exists.
    bannerView = std::make_shared<BannerView>(h);
}

void AdsController::HideBannerAd() {
    // The pointer is not reset: a view that exists, even a destroyed one, is what allows
    // bannershow() to bring the banner back.
    if (bannerView) bannerView->Destroy();
}

void AdsController::againShowBanner() { invoke("bannershow", 1); }

void AdsController::bannershow() {
    // Without a view no banner has been asked for yet, so closing a full-screen ad does not bring
    // up the first one.
    if (bannerView) ShowBannerAd();
}

// Interstitial

sluice::AdEvents AdsController::interstitialEvents() {
    Ref<AdsController> self(this);
    sluice::AdEvents e;
    e.closed = [self] {
        if (!self) return;
        // No reload happens here. Clearing the flag lets the next requestforward() load a new ad,
        // and that request also frees the used one, whose handle is still held.
        self->intbool = false;
        setActive(self->loadingscreen, false);
        // isShowingInt outlives the ad by a second, so a resume that comes with the closing is not
        // taken for a return to the game.
        self->invoke("Intbool", 1);
        self->againShowBanner();
        self->invoke("Intbool", 1);
    };
    e.failedToShow = [self](const sluice::AdError&) {
        if (!self) return;
        self->intbool = false;
        // Nothing came up, so the loading screen must not stay over the game.
        setActive(self->loadingscreen, false);
    };
    return e;
}

void AdsController::RequestAndLoadInterstitialAd() {
    requestFullScreen(AdFormat::Interstitial, InterstitialId, &AdsController::interstitialAd, &AdsController::intbool,
                      &AdsController::interstitialEvents);
}

void AdsController::ShowInterstitialAd() {
    if (!showInterstitialAdbool) return;
    Ads* ads = Ads::current();
    // A held handle is not enough, since an ad already shown stays held until the next request;
    // canShow() decides between the interstitial and the overlay.
    if (interstitialAd && ads && ads->canShow(interstitialAd)) {
        startRoutine(WaitInit());
        return;
    }
    isShowingInt = true;
    RenderAd();
}

sluice::Routine AdsController::WaitInit() {
    setActive(loadingscreen, true);
    co_await sluice::WaitForSeconds{0.5f};
    // The service and the handle are looked up again because either can have changed during the
    // half second of waiting.
    if (Ads* ads = Ads::current(); ads && interstitialAd) ads->show(interstitialAd);
    isShowingInt = true;
    sluice::Analytics::logEvent("interstitial_shown");
}

void AdsController::DestroyInterstitialAd() { interstitialAd = 0; }

// Rewarded

sluice::AdEvents AdsController::rewardedEvents() {
    Ref<AdsController> self(this);
    sluice::AdEvents e;
    e.closed = [self] {
        if (!self) return;
        self->rewardbool = false;
        // The flag is cleared first and the load callback sets it again. If that load fails it
        // stays false, and requestrewarded() can try once more.
        self->RequestAndLoadRewardedAd();
        self->againShowBanner();
        self->invoke("Intbool", 1);
    };
    e.failedToShow = [self](const sluice::AdError&) {
        if (self) self->rewardbool = false;
    };
    return e;
}

void AdsController::RequestAndLoadRewardedAd() {
    requestFullScreen(AdFormat::Rewarded, RewardedId, &AdsController::rewardedAd, &AdsController::rewardbool,
                      &AdsController::rewardedEvents);
}

void AdsController::ShowRewardedVideoAd() {
    // Without a network the call ends here, before the native overlay is considered.
    if (!IsInternetSwitchedOn()) {
        ShowToast::showToastMessage("No Internet Available!");
        return;
    }
    Ads* ads = Ads::current();
    if (rewardedAd && ads) {
        isShowingInt = true;
        Ref<AdsController> self(this);
        sluice::AdEvents events = rewardedEvents();
        // The earned handler is added only for the showing; the handlers set at load time cover
        // closing and failing. The reward is therefore tied to the service reporting it, not to
        // the video being closed.
        events.earned = [self](const sluice::AdReward&) {
            if (self) self->GiveRewardHere();
        };
        ads->setEvents(rewardedAd, events);
        ads->show(rewardedAd);
        return;
    }
    ShowToast::showToastMessage("Video Not Available!");
    isShowingInt = true;
    // Tells HideAd() that the overlay stands in for a video, so closing it pays the reward.
    // ShowInterstitialAd() renders the same overlay without setting this.
    nativereward = true;
    RenderAd();
}

void AdsController::GiveRewardHere() {
    if (Instance) Instance->isShowingInt = true;
    auto& scenes = sluice::Application::current().scenes();
    // The flag is cleared only once its receiver is found: with no Mission_Navigator in the loaded
    // scenes the unlock stays owed until a later reward. The two mission rewards below work the
    // same way, and one call can pay several flags.
    if (unlockLevelOnAdBool)
        if (auto* navigator = scenes.findComponent<Mission_Navigator>()) {
            navigator->UnlockLevelOnAdReward();
            unlockLevelOnAdBool = false;
        }
    if (multiplyCoinsBool)
        if (auto* screens = scenes.findComponent<In_Mission_Menus_Manager>()) {
            screens->GiveMultiplyReward();
            multiplyCoinsBool = false;
        }
    if (passOverBool)
        if (auto* screens = scenes.findComponent<In_Mission_Menus_Manager>()) {
            screens->PassOverReward();
            passOverBool = false;
        }
    if (store* packs = store::instance) {
        // The packs in their order, each paid once for the video it asked for.
        struct Pack {
            bool store::*owed;
            void (store::*give)();
        };
        // Each row pairs a debt flag with the method that pays it, so a new pack needs just one
        // more row. With only get6k set, the loop skips five rows and calls Give6k once.
        static constexpr Pack kPacks[] = {{&store::get2k, &store::Give2k},   {&store::get4k, &store::Give4k},
                                          {&store::get6k, &store::Give6k},   {&store::get8k, &store::Give8k},
                                          {&store::get10k, &store::Give10k}, {&store::get12k, &store::Give12k}};
        for (const Pack& pack : kPacks) {
            if (!(packs->*pack.owed)) continue;
            // Cleared before paying, so that a payment which led back into this method could not
            // pay the same pack twice.
            packs->*pack.owed = false;
            (packs->*pack.give)();
            if (pack.give == &store::Give2k) sluice::Log::write("give 2k reward");
        }
    }
}

// App-open

sluice::AdEvents AdsController::appOpenEvents() {
    Ref<AdsController> self(this);
    sluice::AdEvents e;
    e.closed = [self] {
        if (!self) return;
        // Requesting again frees the ad just shown and empties the handle, so IsAdAvailable() is
        // false until the next one has loaded.
        self->RequestAndLoadAppOpenAd();
        setActive(self->openadloadingsc, false);
        self->againShowBanner();
    };
    e.failedToShow = [self](const sluice::AdError&) {
        if (!self) return;
        // A failed show replaces the ad as well, unlike an interstitial, which waits for a new
        // request.
        self->RequestAndLoadAppOpenAd();
        setActive(self->openadloadingsc, false);
    };
    return e;
}

void AdsController::RequestAndLoadAppOpenAd() {
    // An app-open ad has no loaded flag of its own: the held handle says it all.
    requestFullScreen(AdFormat::AppOpen, appopenadID, &AdsController::appOpenAd, nullptr, &AdsController::appOpenEvents);
}

bool AdsController::IsAdAvailable() const {
    Ads* ads = Ads::current();
    // Both tests count: a held ad can still be one that the service will not show at the moment.
    return appOpenAd != 0 && ads && ads->canShow(appOpenAd);
}

void AdsController::ShowAdIfAvailable() {
    // Ads bought away: the store writes "removeads".
    if (adsRemoved()) return;
    if (!IsAdAvailable()) return;
    // This screen covers the second before Adshow() runs; the closed and failedToShow handlers
    // take it down again.
    setActive(openadloadingsc, true);
    invoke("Adshow", 1);
}

void AdsController::Adshow() {
    if (Ads* ads = Ads::current(); ads && appOpenAd) ads->show(appOpenAd);
}

void AdsController::showAppOpenAD() { ShowAdIfAvailable(); }

void AdsController::DestroyAppOpenAd() {
    if (Ads* ads = Ads::current(); ads && appOpenAd) ads->destroy(appOpenAd);
    appOpenAd = 0;
    sluice::Log::write("destroyed");
}

void AdsController::OnAppStateChanged(sluice::AppState state) {
    Ref<AdsController> self(this);
    // Queued for the main thread, as showing touches scene objects. On this path the conditions
    // are those of ShowAdIfAvailable(): ads not bought away and an ad ready to show.
    sluice::MainThreadQueue::post([self, state] {
        if (self && state == sluice::AppState::Foreground) self->ShowAdIfAvailable();
    });
}

void AdsController::onAppPause(bool pause) {
    if (Instance != this) return;
    // Each of these ends the call before a timer is set: no network, the first four seconds, ads
    // bought away, or app-open ads switched off.
    if (!IsInternetSwitchedOn() || loading || adsRemoved() || !isappopenbool) return;
    // With an interstitial up, both the pause and the resume find isShowingInt set, so they show
    // nothing and only schedule its clearing. After a plain trip out of the game the flag is false
    // on resume, and the app-open ad may come.
    if (pause || isShowingInt) {
        invoke("Intbool", 3);
        return;
    }
    ShowAdIfAvailable();
}

// Native overlay

void AdsController::LoadAd() {
    // DestroyAd() also zeroes the handle, so RenderAd() finds no overlay while the new one is
    // loading.
    if (_nativeOverlayAd) DestroyAd();
    Ads* ads = Ads::current();
    if (!ads) return;
    Ref<AdsController> self(this);
    ads->loadNative(unitFor(NativeId, AdFormat::Native), Option,
                    [self](Ads::Handle ad, std::optional<sluice::AdError> error) {
                        Ads* ads = Ads::current();
                        if (!self || !ads || ad == 0 || error) return;
                        // As with the full-screen formats, overlapping loads leave the last
                        // arrival held and free the one before it.
                        if (self->_nativeOverlayAd && self->_nativeOverlayAd != ad) ads->destroy(self->_nativeOverlayAd);
                        self->_nativeOverlayAd = ad;
                        // Only its close matters; the other events need nothing.
                        sluice::AdEvents e;
                        e.closed = [self] {
                            if (self) self->invoke("Intbool", 1);
                        };
                        ads->setEvents(ad, e);
                    },
                    CreateAdRequest());
}

void AdsController::RenderAd() {
    Ads* ads = Ads::current();
    // Tested before anything changes, so that the close panel does not open and the banner does
    // not go down when there is no overlay to show.
    if (!_nativeOverlayAd || !ads) return;
    // HideAd() asks for the banner again once the overlay is closed.
    if (bannerView) bannerView->Destroy();
    setActive(nativeclosepanel, true);
    ads->renderNative(_nativeOverlayAd, Style, sluice::AdPosition::Center);
    // A countdown left running would keep writing its own digits and reveal the close button too
    // soon: one started four seconds earlier would end four seconds early.
    if (countdown_.running()) stopRoutine(countdown_);
    countdown_ = startRoutine(CloseCountdown());
}

void AdsController::setCountdownText(const std::string& digits) {
    // The digits live in a Text on the first child of nativeclosetext. If the object, the child or
    // the Text is absent, the countdown still runs, just without visible digits.
    if (!nativeclosetext || nativeclosetext->childCount() == 0) return;
    if (auto* text = nativeclosetext->child(0)->getComponent<sluice::Text>()) text->setText(digits);
}

sluice::Routine AdsController::CloseCountdown() {
    setActive(nativeclosebutton, false);
    // Set before the label is switched on, so the "0" left by the previous run does not flash up.
    setCountdownText("5");
    setActive(nativeclosetext, true);
    co_await sluice::WaitForSeconds{0.5f};
    // Six digits of one second each follow the half second above, so "5" stands for 1.5 s and the
    // close button appears after about 6.5 s.
    for (const char* digits : {"5", "4", "3", "2", "1", "0"}) {
        setCountdownText(digits);
        co_await sluice::WaitForSeconds{1};
    }
    setActive(nativeclosetext, false);
    setActive(nativeclosebutton, true);
}

void AdsController::ShowAd() {
    if (Ads* ads = Ads::current(); ads && _nativeOverlayAd) ads->show(_nativeOverlayAd);
}

void AdsController::HideAd() {
    // With no overlay held, this skips the reward and the banner too.
    if (!_nativeOverlayAd) return;
    setActive(nativeclosepanel, false);
    // Hidden, not destroyed: the handle stays valid for another RenderAd(), and the next LoadAd()
    // frees it.
    if (Ads* ads = Ads::current()) ads->hide(_nativeOverlayAd);
    if (nativereward) {
        GiveRewardHere();
        // Paid: a later overlay shown for an interstitial owes nothing.
        nativereward = false;
    }
    // Asks for the banner directly, without the one-second delay and the test for an earlier view
    // that againShowBanner() brings.
    ShowBannerAd();
    invoke("Intbool", 1);
}

void AdsController::DestroyAd() {
    // Frees the ad but leaves the close panel and the countdown alone. For an overlay on screen
    // HideAd() has to come first, as it returns at once when the handle is 0.
    if (!_nativeOverlayAd) return;
    sluice::Log::write("Destroying Native Overlay ad.");
    if (Ads* ads = Ads::current()) ads->destroy(_nativeOverlayAd);
    _nativeOverlayAd = 0;
}

// The rest

void AdsController::OnButtonClick() {
    if (Ads* ads = Ads::current()) ads->openInspector();
}

void AdsController::requestforward() {
    // The flag is set only when an ad arrives, so a call made during a load requests again; the
    // callback in requestFullScreen() sorts out the overlap.
    if (!intbool && IsInternetSwitchedOn()) RequestAndLoadInterstitialAd();
}

void AdsController::requestrewarded() {
    if (!rewardbool && IsInternetSwitchedOn()) RequestAndLoadRewardedAd();
}

void AdsController::requestafterdelay() {
    // Both are requested unconditionally, so ads already loaded are freed and replaced, whereas
    // requestrewarded() leaves a loaded video in place.
    RequestAndLoadRewardedAd();
    RequestAndLoadAppOpenAd();
}

void AdsController::requestifsplashoff() { RequestAndLoadRewardedAd(); }

bool AdsController::IsInternetSwitchedOn() { return sluice::Device::networkReachable(); }

void AdsController::sceneftn() { sluice::Application::current().scenes().loadScene("Menus_Scene"); }

void AdsController::sceneloadmainmenu1() { invoke("sceneftn", 1); }

void AdsController::tostt() { ShowToast::showToastMessage("Sent appopen request!"); }

void AdsController::GetRemoteValues() {
    if (auto* remote = sluice::RemoteConfig::current()) {
        // A key the service has neither fetched nor a default for keeps the start value.
        auto flag = [remote](const char* key, bool& out) {
            if (remote->hasValue(key)) out = remote->getBoolean(key);
        };
        auto count = [remote](const char* key, int& out) {
            if (!remote->hasValue(key)) return;
            // Truncation goes towards zero: 2.9 becomes 2 and -2.9 becomes -2.
            double v = std::trunc(remote->getNumber(key));
            // NaN compares false with both bounds and would pass through the clamp below into the
            // cast.
            if (std::isnan(v)) v = 0;
            constexpr double lo = std::numeric_limits<std::int32_t>::min(), hi = std::numeric_limits<std::int32_t>::max();
            // Clamped while still a double, because casting a value outside the int range is
            // undefined behaviour. 1e12, for example, ends up as 2147483647.
            out = static_cast<int>(v < lo ? lo : v > hi ? hi : v);
        };
        flag("isshowloadingInterstitial", loadinginitbool);
        flag("isshowbanner", showBannerAdbool);
        flag("isshowinterstitial", showInterstitialAdbool);
        flag("isshowappopen", isappopenbool);
        count("isshowInitOnComplete", showIntAdCounterOnComplete);
        count("isshowInitOnFail", showIntAdCounterOnFail);
    }
    // Stands outside the remote block, so without a remote service the banner still comes up on
    // the start value of the switch.
    if (showBannerAdbool) ShowBannerAd();
}

void AdsController::loadingfalse() { loading = false; }

void AdsController::Intbool() { isShowingInt = false; }
