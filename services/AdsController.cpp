#include "services/AdsController.h"

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"

SLUICE_DESCRIBE(AdsController) {
    d.field("showIntAdCounterOnComplete", &AdsController::showIntAdCounterOnComplete);
    d.field("showIntAdCounterOnFail", &AdsController::showIntAdCounterOnFail);
    d.field("playCounterForComplete", &AdsController::playCounterForComplete);
    d.field("playCounterForFail", &AdsController::playCounterForFail);
    d.op("ShowBannerAd", &AdsController::ShowBannerAd);
    d.op("RequestAndLoadInterstitialAd", &AdsController::RequestAndLoadInterstitialAd);
    d.op("ShowInterstitialAd", &AdsController::ShowInterstitialAd);
    d.op("HideBannerAd", &AdsController::HideBannerAd);
    d.op("ShowRewardedVideoAd", &AdsController::ShowRewardedVideoAd);
}

void AdsController::BannerView::Destroy() {
    destroyed_ = true;
    sluice::Log::write("Ads: banner destroyed");
}

void AdsController::awake() {
    if (Instance && Instance != this) {
        object().destroy();
        return;
    }
    Instance = this;
    sluice::Application::current().scenes().makePersistent(object());
}

void AdsController::onDestroy() {
    if (Instance == this) Instance = nullptr;
}

// No ads service yet: each request is written down and nothing is shown.
void AdsController::ShowBannerAd() { sluice::Log::write("Ads: banner requested"); }
void AdsController::RequestAndLoadInterstitialAd() { sluice::Log::write("Ads: interstitial requested"); }
void AdsController::ShowInterstitialAd() { sluice::Log::write("Ads: interstitial shown"); }
void AdsController::HideBannerAd() { sluice::Log::write("Ads: banner hidden"); }
void AdsController::ShowRewardedVideoAd() { sluice::Log::write("Ads: rewarded video requested"); }
