#pragma once
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Describe.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/sdk/Ads.h"

/// Ads: the banner at the bottom, interstitials around missions, rewarded videos for the screens
/// that ask, an app-open ad on returning to the game, and the native overlay that stands in when
/// no video is loaded. The one copy lives across scenes; a later copy removes its own object.
/// Everything goes through sluice::Ads::current(); without a service every call is skipped.
class AdsController final : public sluice::Component {
    SLUICE_COMPONENT(AdsController)
public:
    /// The banner on screen, or kept after it was taken down so it can come back.
    class BannerView final {
    public:
        BannerView() = default;
        explicit BannerView(sluice::Ads::Handle handle) : handle_(handle) {}
        /// Takes the banner off the screen and frees it; the view itself may be kept.
        void Destroy();
        bool destroyed() const { return destroyed_; }
        sluice::Ads::Handle handle() const { return handle_; }

    private:
        sluice::Ads::Handle handle_ = 0;
        bool destroyed_ = false;
    };

    static inline AdsController* Instance = nullptr;

    // Ad handles; 0 is none.
    std::shared_ptr<BannerView> bannerView;
    sluice::Ads::Handle interstitialAd = 0;
    sluice::Ads::Handle rewardedAd = 0;
    sluice::Ads::Handle appOpenAd = 0;
    sluice::Ads::Handle _nativeOverlayAd = 0;

    // Ad unit ids; empty takes the one the services settings give the format.
    std::string BannerId, InterstitialId, RewardedId, appopenadID, NativeId;
    /// The device that gets test ads; empty takes the first of the services settings.
    std::string testDeviceId;
    /// The native overlay is asked for as soon as the ads service is ready, so that it can
    /// stand in when no video or interstitial has loaded.
    bool loadNativeOnInit = true;

    // Overlays over every scene.
    sluice::Ref<sluice::SceneObject> loadingscreen;
    sluice::Ref<sluice::SceneObject> openadloadingsc;
    sluice::Ref<sluice::SceneObject> nativeclosepanel;
    sluice::Ref<sluice::SceneObject> nativeclosebutton;
    sluice::Ref<sluice::SceneObject> nativeclosetext;

    sluice::NativeAdOptions Option;
    sluice::NativeTemplateStyle Style;

    // A full-screen ad is up or closed a moment ago; an interstitial / a video is loaded.
    bool isShowingInt = false;
    bool intbool = false;
    bool rewardbool = false;
    /// The first 4 s, when pause and resume are ignored.
    bool loading = true;
    bool nativereward = false;

    // Remote switches (read 4 s after start).
    bool isappopenbool = true;
    bool loadinginitbool = true;
    bool showInterstitialAdbool = true;
    bool showBannerAdbool = true;

    // Pending rewards the screens set right before asking for a video.
    bool passOverBool = false;
    bool multiplyCoinsBool = false;
    bool unlockLevelOnAdBool = false;

    // Interstitial pacing: outcomes between interstitials (remote values) and outcomes so far.
    int showIntAdCounterOnComplete = 0;
    int showIntAdCounterOnFail = 0;
    int playCounterForComplete = 0;
    int playCounterForFail = 0;

    AdsController();

    void awake() override;
    void start() override;
    void onDestroy() override;
    void onAppPause(bool pause) override;

    void ShowBannerAd();
    void HideBannerAd();
    void againShowBanner();
    void bannershow();

    void RequestAndLoadInterstitialAd();
    void ShowInterstitialAd();
    void DestroyInterstitialAd();
    void RequestAndLoadRewardedAd();
    void ShowRewardedVideoAd();
    void RequestAndLoadAppOpenAd();
    void ShowAdIfAvailable();
    void Adshow();
    void showAppOpenAD();
    bool IsAdAvailable() const;
    void DestroyAppOpenAd();

    void LoadAd();
    void RenderAd();
    void ShowAd();
    void HideAd();
    void DestroyAd();

    sluice::AdRequest CreateAdRequest() const;
    void OnButtonClick();
    void requestforward();
    void requestrewarded();
    void requestafterdelay();
    void requestifsplashoff();
    static bool IsInternetSwitchedOn();
    void sceneftn();
    void sceneloadmainmenu1();
    void tostt();

    void HandleInitCompleteAction();
    void GetRemoteValues();
    void loadingfalse();
    void GiveRewardHere();
    void Intbool();
    /// Not subscribed by default: hand it to the ads service's app-state notifications to show
    /// the app-open ad on coming back.
    void OnAppStateChanged(sluice::AppState state);

    /// Shows the interstitial after half a second of its loading screen.
    sluice::Routine WaitInit();
    /// The native overlay's close button appears after 5 ... 0.
    sluice::Routine CloseCountdown();

private:
    sluice::AdEvents interstitialEvents();
    sluice::AdEvents rewardedEvents();
    sluice::AdEvents appOpenEvents();
    std::string unitFor(const std::string& configured, sluice::AdFormat format) const;
    /// Destroys the ad held in `held` and loads a new one of `format`; once loaded it is held,
    /// `loadedFlag` (if any) is set and `events` gives its handlers.
    void requestFullScreen(sluice::AdFormat format, const std::string& configuredUnit, sluice::Ads::Handle AdsController::*held,
                           bool AdsController::*loadedFlag, sluice::AdEvents (AdsController::*events)());
    void setCountdownText(const std::string& digits);

    sluice::RoutineHandle countdown_;
};
