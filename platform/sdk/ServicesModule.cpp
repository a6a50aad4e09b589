#include "platform/sdk/ServicesModule.h"

#include "platform/sdk/AdsDesktop.h"
#include "platform/sdk/ConsentDesktop.h"
#include "platform/sdk/MainThreadQueue.h"
#include "platform/sdk/RemoteConfigDesktop.h"

namespace sluice {

ServicesModule::ServicesModule(const ServicesSettings& settings) : ServicesModule(settings, nullptr, nullptr, nullptr) {}

ServicesModule::ServicesModule(const ServicesSettings& settings, std::unique_ptr<Ads> ads, std::unique_ptr<RemoteConfig> remote,
                               std::unique_ptr<Consent> consent)
    : ads_(ads ? std::move(ads) : std::make_unique<AdsDesktop>(settings.ads)),
      remote_(remote ? std::move(remote) : std::make_unique<RemoteConfigDesktop>(settings.remote)),
      consent_(consent ? std::move(consent) : std::make_unique<ConsentDesktop>(settings.consent)) {
    Ads::setCurrent(ads_.get());
    RemoteConfig::setCurrent(remote_.get());
    Consent::setCurrent(consent_.get());
    // Makes this run's queue here, on the main thread, before a service thread posts into it.
    MainThreadQueue::pending();
}

ServicesModule::~ServicesModule() {
    if (Ads::current() == ads_.get()) Ads::setCurrent(nullptr);
    if (RemoteConfig::current() == remote_.get()) RemoteConfig::setCurrent(nullptr);
    if (Consent::current() == consent_.get()) Consent::setCurrent(nullptr);
    // What is still waiting was meant for a game that is going away.
    MainThreadQueue::clear();
}

void ServicesModule::beginFrame() {
    ads_->update();
    remote_->update();
    consent_->update();
    MainThreadQueue::drain();
}

void ServicesModule::appPaused(bool paused) { ads_->appPaused(paused); }

}  // namespace sluice
