#pragma once
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Describe.h"

/// Ads: banner, interstitials around missions, rewarded videos. Lives across scenes; a later
/// copy removes itself. Until the ads service is wired in, the requests only leave a log line.
class AdsController final : public sluice::Component {
    SLUICE_COMPONENT(AdsController)
public:
    /// The banner on screen (or kept to come back after a full-screen ad).
    class BannerView final {
    public:
        /// Takes the banner off the screen; the handle may be kept to recreate it.
        void Destroy();
        bool destroyed() const { return destroyed_; }

    private:
        bool destroyed_ = false;
    };

    static inline AdsController* Instance = nullptr;

    // Remote switches (read 4 s after start) and pending rewards the screens set before a video.
    bool loadinginitbool = true;
    bool passOverBool = false;
    bool multiplyCoinsBool = false;
    bool unlockLevelOnAdBool = false;

    // Interstitial pacing: outcomes between interstitials (remote values) and outcomes so far.
    int showIntAdCounterOnComplete = 0;
    int showIntAdCounterOnFail = 0;
    int playCounterForComplete = 0;
    int playCounterForFail = 0;

    std::shared_ptr<BannerView> bannerView;

    void awake() override;
    void onDestroy() override;

    void ShowBannerAd();
    void HideBannerAd();
    void RequestAndLoadInterstitialAd();
    void ShowInterstitialAd();
    void ShowRewardedVideoAd();
};
