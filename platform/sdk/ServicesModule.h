#pragma once
#include <memory>

#include "platform/engine/EngineModule.h"
#include "platform/sdk/Ads.h"
#include "platform/sdk/Consent.h"
#include "platform/sdk/RemoteConfig.h"
#include "platform/sdk/ServicesSettings.h"

namespace sluice {

/// Owns the phone services (desktop stand-ins unless others are handed in) and makes them the
/// current ones. At each frame's start it lets them run their timers and the pointer over their
/// overlays, then drains the MainThreadQueue: the one place where their completions and events
/// reach the game. Add it after the EventSystem, so that a press on a service's overlay is
/// marked taken before the world controls look.
class ServicesModule final : public EngineModule {
public:
    explicit ServicesModule(const ServicesSettings& settings);
    /// Real adapters (any may be null: that service's stand-in is made from `settings`).
    ServicesModule(const ServicesSettings& settings, std::unique_ptr<Ads> ads, std::unique_ptr<RemoteConfig> remote,
                   std::unique_ptr<Consent> consent);
    ~ServicesModule() override;

    void beginFrame() override;
    void appPaused(bool paused) override;

    Ads& ads() { return *ads_; }
    RemoteConfig& remoteConfig() { return *remote_; }
    Consent& consent() { return *consent_; }

private:
    std::unique_ptr<Ads> ads_;
    std::unique_ptr<RemoteConfig> remote_;
    std::unique_ptr<Consent> consent_;
};

}  // namespace sluice
