#pragma once
#include <map>
#include <optional>
#include <vector>

#include "platform/sdk/Ads.h"
#include "platform/render/OverlayPainter.h"
#include "platform/sdk/ServiceTimers.h"
#include "platform/sdk/ServicesSettings.h"

namespace sluice {

/// The desktop stand-in for the ads service. Loads end after the format's delay in unscaled
/// time, filled by the format's fill (sluice::Random between 0 and 1), never while the device is
/// offline. A full-screen ad is a "TEST AD" overlay with a countdown and a close button; in a
/// window it stays until closed, headless it closes itself when its time is up. A rewarded ad
/// earns its reward only when its time ran out before the close. Without a renderer nothing is
/// drawn, the rest works the same.
class AdsDesktop final : public Ads {
public:
    /// The close button of a full-screen ad and of the inspector, virtual screen px.
    static constexpr OverlayPainter::Box kCloseButton{930, 40, 110, 110};
    static constexpr float kBannerHeight = 170;
    /// The "medium" native template, centred.
    static constexpr OverlayPainter::Box kNativeBox{90, 560, 900, 800};

    explicit AdsDesktop(ServicesSettings::AdsPart settings);
    ~AdsDesktop() override;

    void initialize(std::function<void()> done) override;
    void setTestDeviceIds(std::vector<std::string> ids) override;
    std::string unitId(AdFormat format) const override;
    std::vector<std::string> configuredTestDeviceIds() const override { return settings_.testDeviceIds; }
    Handle load(AdFormat format, const std::string& unitId, Loaded done, const AdRequest& request = {}) override;
    AdSize anchoredAdaptiveBannerSize(float width) const override { return {width, kBannerHeight}; }
    Handle loadBanner(const std::string& unitId, AdSize size, AdPosition position, Loaded done,
                      const AdRequest& request = {}) override;
    Handle loadNative(const std::string& unitId, const NativeAdOptions& options, Loaded done,
                      const AdRequest& request = {}) override;
    void renderNative(Handle ad, const NativeTemplateStyle& style, AdPosition position) override;
    void setEvents(Handle ad, AdEvents events) override;
    bool canShow(Handle ad) const override;
    void show(Handle ad) override;
    void hide(Handle ad) override;
    void destroy(Handle ad) override;
    bool fullScreenShowing() const override { return showing_.has_value(); }
    void openInspector() override;
    void closeInspector() override;
    void setAppStateListener(std::function<void(AppState)> listener) override;
    void update() override;
    void appPaused(bool paused) override;

    bool initialized() const { return initialized_; }
    const std::vector<std::string>& testDeviceIds() const { return testDeviceIds_; }
    /// Seconds left on the full-screen ad on screen, 0 without one.
    float secondsLeft() const;
    bool inspectorOpen() const { return inspector_; }
    /// A banner or native ad is on screen.
    bool onScreen(Handle ad) const;
    /// The template a native ad was last rendered with ("" before that).
    std::string nativeTemplate(Handle ad) const;
    /// Ads that exist (loading, loaded, shown) of a format.
    int count(AdFormat format) const;

private:
    enum class State { Loading, Loaded, Failed, Showing, Shown };
    struct Ad {
        AdFormat format = AdFormat::Banner;
        std::string unitId;
        State state = State::Loading;
        AdEvents events;
        bool onScreen = false;  // banner, native
        bool showWhenLoaded = false;  // banner
        AdPosition position = AdPosition::Bottom;
        AdSize size;
        std::string templateId;  // native
        NativeAdOptions options;
    };
    struct Showing {
        Handle ad;
        AdFormat format;
        float started;
        float seconds;
        AdEvents events;
        bool earned = false;
    };

    void finishLoad(Handle h, Loaded done);
    void closeFullScreen();
    void refreshOverlays();
    static bool fullScreen(AdFormat f) { return f == AdFormat::Interstitial || f == AdFormat::Rewarded || f == AdFormat::AppOpen; }
    static bool headless();

    ServicesSettings::AdsPart settings_;
    std::map<Handle, Ad> ads_;
    Handle next_ = 1;
    ServiceTimers timers_;
    std::optional<Showing> showing_;
    bool initialized_ = false;
    bool offlineSaid_ = false;  // "skipped" said since the network last went off
    bool inspector_ = false;
    std::vector<std::string> testDeviceIds_;
    std::function<void(AppState)> appStateListener_;
    std::vector<std::string> overlayIds_;
};

}  // namespace sluice
