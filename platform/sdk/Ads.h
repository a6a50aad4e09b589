#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sluice {

/// The ad formats, in the order of the settings' per-format lists.
enum class AdFormat { Banner, Interstitial, Rewarded, AppOpen, Native };

/// Why a load or a show did not happen.
struct AdError {
    int code = 0;
    std::string message;
};
struct AdReward {
    std::string type;
    double amount = 0;
};
/// What an impression earned (test ads earn nothing).
struct AdValue {
    std::int64_t micros = 0;
    std::string currency;
};
enum class AppState { Foreground, Background };
enum class AdPosition { Top, Bottom, Center };
/// Virtual screen px.
struct AdSize {
    float width = 0;
    float height = 0;
};
/// What goes with one load; every load gets its own.
struct AdRequest {
    std::vector<std::string> keywords;
    std::map<std::string, std::string> extras;
};
/// How a native ad is asked for.
struct NativeAdOptions {
    enum class MediaAspectRatio { Any, Landscape, Portrait, Square };
    enum class AdChoicesPlacement { TopLeftCorner, TopRightCorner, BottomRightCorner, BottomLeftCorner };
    MediaAspectRatio mediaAspectRatio = MediaAspectRatio::Any;
    AdChoicesPlacement adChoicesPlacement = AdChoicesPlacement::TopRightCorner;
};
/// The look of a rendered native ad: a template by name ("small", "medium").
struct NativeTemplateStyle {
    std::string templateId = "medium";
};

/// What one ad tells its owner. Every handler runs on the main thread, at a frame's start.
struct AdEvents {
    std::function<void()> opened;
    std::function<void()> closed;
    std::function<void(const AdError&)> failedToShow;
    std::function<void(const AdValue&)> paid;
    /// Rewarded ads only, once the ad was watched to its end.
    std::function<void(const AdReward&)> earned;
};

/// The phone's ads service as the game uses it. The desktop stand-in is AdsDesktop; a phone
/// build puts the real service's adapter behind the same calls. Every completion and event
/// goes through the MainThreadQueue, never from inside the call that asked for it.
class Ads {
public:
    /// Names an ad; 0 is none.
    using Handle = int;
    using Loaded = std::function<void(Handle ad, std::optional<AdError> error)>;

    virtual ~Ads() = default;

    /// The service in use (set by the ServicesModule), or null.
    static Ads* current();
    static void setCurrent(Ads* ads);
    static const char* formatName(AdFormat format);

    /// Starts the service; `done` follows once it is ready (may be empty).
    virtual void initialize(std::function<void()> done) = 0;
    /// Devices that get test ads only.
    virtual void setTestDeviceIds(std::vector<std::string> ids) = 0;
    /// The unit id the settings give a format.
    virtual std::string unitId(AdFormat format) const = 0;
    /// The test devices the settings list.
    virtual std::vector<std::string> configuredTestDeviceIds() const = 0;
    /// Asks for an ad of `format` for `unitId`; `done` gets the ad, or 0 and an error. Returns
    /// the ad's handle at once (destroying it drops the load).
    virtual Handle load(AdFormat format, const std::string& unitId, Loaded done, const AdRequest& request = {}) = 0;
    /// The anchored adaptive banner size for the current orientation at `width`.
    virtual AdSize anchoredAdaptiveBannerSize(float width) const = 0;
    /// A banner of `size` at `position`, shown as soon as it has loaded.
    virtual Handle loadBanner(const std::string& unitId, AdSize size, AdPosition position, Loaded done,
                              const AdRequest& request = {}) = 0;
    virtual Handle loadNative(const std::string& unitId, const NativeAdOptions& options, Loaded done,
                              const AdRequest& request = {}) = 0;
    /// Puts a loaded native ad on screen in the template `style` at `position`.
    virtual void renderNative(Handle ad, const NativeTemplateStyle& style, AdPosition position) = 0;
    /// Replaces the ad's handlers.
    virtual void setEvents(Handle ad, AdEvents events) = 0;
    /// A loaded ad that was not shown yet (full-screen) or is not on screen (banner, native).
    virtual bool canShow(Handle ad) const = 0;
    /// Full-screen: shows it once (failedToShow when it cannot). Banner: the strip at the bottom.
    /// Native: the "medium" template in the centre.
    virtual void show(Handle ad) = 0;
    /// Takes a banner or native ad off the screen; it may be shown again.
    virtual void hide(Handle ad) = 0;
    /// Frees the ad; its handle means nothing afterwards. A full-screen ad on screen stays.
    virtual void destroy(Handle ad) = 0;
    /// A full-screen ad is on screen now.
    virtual bool fullScreenShowing() const = 0;
    /// The debug overlay listing the formats and their ads.
    virtual void openInspector() = 0;
    virtual void closeInspector() = 0;
    /// Told whenever the app goes to the background and back.
    virtual void setAppStateListener(std::function<void(AppState)> listener) = 0;

    // Engine side (ServicesModule).
    /// Once a frame, before the queue is drained.
    virtual void update() {}
    virtual void appPaused(bool paused) = 0;
};

}  // namespace sluice
