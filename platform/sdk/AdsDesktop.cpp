/*
 * Plays the ads service with timers and drawn test ads. A load puts an entry in the ads_ map and
 * sets a timer; when update() fires it, finishLoad decides the outcome and posts the owner's
 * callback to the MainThreadQueue. Banner and native ads then go on and off screen by a flag in
 * their entry, while a full-screen ad takes the single showing_ slot, which update() counts down
 * and closes. Calls that change what is visible end in refreshOverlays, which rebuilds the
 * overlays from that state. update() has to run each frame, or loads never end and taps go unseen.
 */
#include "platform/sdk/AdsDesktop.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "platform/engine/Device.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/render/Overlays.h"
#include "platform/sdk/MainThreadQueue.h"

namespace sluice {
namespace {
constexpr const char* kFullScreenOverlay = "ads.fullscreen";
constexpr const char* kBannerOverlay = "ads.banner";
constexpr const char* kNativeOverlay = "ads.native";
constexpr const char* kInspectorOverlay = "ads.inspector";

const Color kTestAdYellow = Color::rgb(255, 214, 0);
// Opaque, as a real full-screen ad is: the game under it is not drawn.
const Color kDark = Color::rgb(24, 26, 32);

// Index into the settings' unitIds, loadSeconds, showSeconds and fill, so Rewarded reads entry 2.
// Reordering AdFormat without those lists would give formats each other's values.
int idx(AdFormat f) { return static_cast<int>(f); }

// Draws the same box that update() tests taps against, so the button on screen and the area that
// reacts stay together.
void drawClose(const OverlayPainter& p) {
    p.fill(AdsDesktop::kCloseButton, Color::rgb(60, 60, 60, 230));
    p.frame(AdsDesktop::kCloseButton, Color::white(), 4);
    p.label(AdsDesktop::kCloseButton, "X", 64, Color::white(), true);
}
}  // namespace

AdsDesktop::AdsDesktop(ServicesSettings::AdsPart settings) : settings_(std::move(settings)) {}

// The full-screen and inspector draw callbacks hold `this`, so they must leave Overlays before the
// object is gone.
AdsDesktop::~AdsDesktop() {
    if (Overlays* o = Overlays::current())
        for (auto& id : overlayIds_) o->remove(id);
}

// Having no Overlays at all counts as headless too, since then nobody could see or tap the close
// button.
bool AdsDesktop::headless() {
    Overlays* o = Overlays::current();
    return !o || o->headless();
}

// Each call gets its own `done`, but the log line is written only for the first one that
// completes.
void AdsDesktop::initialize(std::function<void()> done) {
    timers_.after(settings_.initSeconds, [this, done = std::move(done)] {
        if (!initialized_) Log::write("Ads: initialised (desktop test ads)");
        initialized_ = true;
        MainThreadQueue::post(done);
    });
}

void AdsDesktop::setTestDeviceIds(std::vector<std::string> ids) {
    testDeviceIds_ = std::move(ids);
    Log::write("Ads: request configuration with " + std::to_string(testDeviceIds_.size()) + " test device(s)");
}

std::string AdsDesktop::unitId(AdFormat format) const { return settings_.unitIds[idx(format)]; }

AdsDesktop::Handle AdsDesktop::load(AdFormat format, const std::string& unitId, Loaded done, const AdRequest&) {
    // Handles count up from 1 and are not reused, so a timer left over from a destroyed ad cannot
    // hit a newer one.
    Handle h = next_++;
    Ad ad;
    ad.format = format;
    ad.unitId = unitId;
    ads_[h] = std::move(ad);
    // Offline every load fails the same way: one line for all of them, not one each.
    if (Device::networkReachable()) {
        Log::write(std::string("Ads: loading test ") + formatName(format));
        // A load asked for online rearms the message, so the next outage is logged once again.
        offlineSaid_ = false;
    } else if (!offlineSaid_) {
        Log::write("Ads: the network is off; ads are skipped");
        offlineSaid_ = true;
    }
    // The timer keeps the handle, not a reference to the entry, because the ad may be destroyed
    // before the delay is over.
    timers_.after(settings_.loadSeconds[idx(format)], [this, h, done = std::move(done)] { finishLoad(h, done); });
    return h;
}

AdsDesktop::Handle AdsDesktop::loadBanner(const std::string& unitId, AdSize size, AdPosition position, Loaded done,
                                          const AdRequest& request) {
    Handle h = load(AdFormat::Banner, unitId, std::move(done), request);
    // These fields are filled in after load() has returned, which relies on the timer firing later
    // from update(): finishLoad reads showWhenLoaded to put the banner up.
    Ad& ad = ads_[h];
    ad.showWhenLoaded = true;
    ad.size = size;
    ad.position = position;
    return h;
}

AdsDesktop::Handle AdsDesktop::loadNative(const std::string& unitId, const NativeAdOptions& options, Loaded done,
                                          const AdRequest& request) {
    Handle h = load(AdFormat::Native, unitId, std::move(done), request);
    ads_[h].options = options;
    return h;
}

void AdsDesktop::renderNative(Handle h, const NativeTemplateStyle& style, AdPosition position) {
    auto it = ads_.find(h);
    if (it == ads_.end() || it->second.format != AdFormat::Native) return;
    // Template and position are stored before show(), which draws from them. If the ad has not
    // loaded yet, show() does nothing, but both values stay for a later show().
    it->second.templateId = style.templateId;
    it->second.position = position;
    show(h);
}

bool AdsDesktop::onScreen(Handle h) const {
    auto it = ads_.find(h);
    return it != ads_.end() && it->second.onScreen;
}

std::string AdsDesktop::nativeTemplate(Handle h) const {
    auto it = ads_.find(h);
    return it == ads_.end() ? "" : it->second.templateId;
}

// Counts entries in whatever state, failed ones included; an ad leaves the count only through
// destroy().
int AdsDesktop::count(AdFormat format) const {
    int n = 0;
    for (auto& [h, ad] : ads_) n += ad.format == format;
    return n;
}

void AdsDesktop::finishLoad(Handle h, Loaded done) {
    auto it = ads_.find(h);
    if (it == ads_.end()) return;  // destroyed while loading: nobody waits for it
    Ad& ad = it->second;
    std::optional<AdError> error;
    float fill = settings_.fill[idx(ad.format)];
    // The network is checked when the delay ends, not when the load was asked for, so a connection
    // lost meanwhile fails it. The first failing test gives the error: an unknown unit id while
    // offline reports code 2, not 1. Random is drawn only for a fill strictly between 0 and 1;
    // with 0.25, a draw of 0.1 fills and 0.6 does not, while 0 and 1 decide without a draw.
    if (!Device::networkReachable()) error = AdError{2, "Network error: no connection"};
    else if (fill <= 0 || (fill < 1 && Random::value() >= fill)) error = AdError{3, "No fill"};
    // Only a unit id the settings know is served; a typo fails as a real service would.
    else if (ad.unitId != settings_.unitIds[idx(ad.format)]) error = AdError{1, "Invalid ad unit id: " + ad.unitId};
    ad.state = error ? State::Failed : State::Loaded;
    // A banner goes up by itself once it has something to show.
    if (!error && ad.showWhenLoaded) {
        ad.onScreen = true;
        refreshOverlays();
    }
    if (done) MainThreadQueue::post([done, h, error] { done(error ? 0 : h, error); });
}

void AdsDesktop::setEvents(Handle h, AdEvents events) {
    if (auto it = ads_.find(h); it != ads_.end()) it->second.events = std::move(events);
}

// Full-screen ads compete for the one showing_ slot, and show() moves them out of Loaded for good,
// so each shows once. Banner and native ads stay Loaded, which is why they can return after
// hide().
bool AdsDesktop::canShow(Handle h) const {
    auto it = ads_.find(h);
    if (it == ads_.end() || it->second.state != State::Loaded) return false;
    if (fullScreen(it->second.format)) return !showing_;
    return !it->second.onScreen;
}

void AdsDesktop::show(Handle h) {
    auto it = ads_.find(h);
    if (it == ads_.end()) return;
    Ad& ad = it->second;
    if (!fullScreen(ad.format)) {
        if (ad.state != State::Loaded || ad.onScreen) return;
        ad.onScreen = true;
        // Handlers are posted as copies, not called here: one that destroyed this ad on the spot
        // would erase the entry `ad` refers to while the lines below still use it.
        if (ad.events.opened) MainThreadQueue::post(ad.events.opened);
        if (ad.events.paid) MainThreadQueue::post([paid = ad.events.paid] { paid(AdValue{0, "USD"}); });
        refreshOverlays();
        return;
    }
    if (!canShow(h)) {
        // The reason is worked out now and captured as text, because showing_ may have changed by
        // the time the handler runs.
        std::string why = showing_ ? "another full-screen ad is on screen" : "the ad is not ready or was shown already";
        if (ad.events.failedToShow) MainThreadQueue::post([f = ad.events.failedToShow, why] { f(AdError{4, why}); });
        return;
    }
    ad.state = State::Showing;
    // The slot takes its own copy of the format, duration and handlers, so destroying the ad while
    // it is on screen still lets it run, earn and report its close. The start is in unscaled time,
    // the clock secondsLeft() compares it with.
    showing_ = Showing{h, ad.format, Time::unscaledTime(), settings_.showSeconds[idx(ad.format)], ad.events};
    Log::write(std::string("Ads: showing test ") + formatName(ad.format));
    if (ad.events.opened) MainThreadQueue::post(ad.events.opened);
    if (ad.events.paid) MainThreadQueue::post([paid = ad.events.paid] { paid(AdValue{0, "USD"}); });
    refreshOverlays();
}

void AdsDesktop::hide(Handle h) {
    auto it = ads_.find(h);
    if (it == ads_.end() || !it->second.onScreen) return;
    it->second.onScreen = false;
    refreshOverlays();
}

// An unknown handle is harmless here. A load still under way finds no entry when its timer fires
// and ends without calling `done`.
void AdsDesktop::destroy(Handle h) {
    ads_.erase(h);
    refreshOverlays();
}

float AdsDesktop::secondsLeft() const {
    if (!showing_) return 0;
    // Started at 100 with 5 seconds, the ad has about 1.8 left at 103.2; at 106 the difference is
    // -1 and the result is held at 0.
    return std::max(0.0f, showing_->seconds - (Time::unscaledTime() - showing_->started));
}

void AdsDesktop::openInspector() {
    inspector_ = true;
    refreshOverlays();
}

void AdsDesktop::closeInspector() {
    inspector_ = false;
    refreshOverlays();
}

void AdsDesktop::setAppStateListener(std::function<void(AppState)> listener) { appStateListener_ = std::move(listener); }

void AdsDesktop::appPaused(bool paused) {
    // The listener and the state are captured per call, so a pause and a resume queued together
    // are still reported as Background, then Foreground.
    if (appStateListener_)
        MainThreadQueue::post([l = appStateListener_, paused] { l(paused ? AppState::Background : AppState::Foreground); });
}

// Call only while showing_ is set, as it is read unchecked. The slot is emptied before
// refreshOverlays, which would otherwise add the full-screen overlay again. The entry is looked up
// because the ad may have been destroyed during the show.
void AdsDesktop::closeFullScreen() {
    Showing s = std::move(*showing_);
    showing_.reset();
    if (auto it = ads_.find(s.ad); it != ads_.end()) it->second.state = State::Shown;
    Log::write(std::string("Ads: closed test ") + formatName(s.format) + (s.earned ? " (reward earned)" : ""));
    if (s.events.closed) MainThreadQueue::post(s.events.closed);
    refreshOverlays();
}

void AdsDesktop::update() {
    timers_.fireDue();

    bool tapped = Input::pressedThisFrame();
    Vec2 at = Input::position();
    if (showing_) {
        // The ad covers the game: every press is the ad's.
        if (tapped) Input::setPressTakenByUi(true);
        bool over = secondsLeft() <= 0;
        // The reward is settled before the close below, so a tap on the close button in the very
        // frame the time runs out still earns it, and `earned` is queued ahead of `closed`. The
        // flag keeps later frames from paying again while the ad stays open.
        if (over && showing_->format == AdFormat::Rewarded && !showing_->earned) {
            showing_->earned = true;
            if (showing_->events.earned)
                MainThreadQueue::post([e = showing_->events.earned, r = AdReward{settings_.rewardType, settings_.rewardAmount}] { e(r); });
        }
        // A tap on the button closes at any time, before the end too, but then without a reward.
        // Time alone closes the ad only when headless.
        if ((tapped && kCloseButton.contains(at)) || (over && headless())) closeFullScreen();
    } else if (inspector_ && tapped) {
        Input::setPressTakenByUi(true);
        if (kCloseButton.contains(at)) closeInspector();
    }
}

// Removes the overlays added last time and builds new ones from the current state, so callers need
// not work out what changed. Banner and native callbacks carry copies of their layout and need a
// new refresh after a change; the full-screen and inspector ones read the live object at each
// draw, which keeps the countdown and the counts moving.
void AdsDesktop::refreshOverlays() {
    Overlays* overlays = Overlays::current();
    if (!overlays) return;
    for (auto& id : overlayIds_) overlays->remove(id);
    overlayIds_.clear();
    auto add = [&](const char* id, Overlays::Draw draw, bool coversScreen = false) {
        overlays->add(id, std::move(draw), coversScreen);
        overlayIds_.push_back(id);
    };

    for (auto& [h, ad] : ads_) {
        if (!ad.onScreen) continue;
        if (ad.format == AdFormat::Banner) {
            // A width or height of 0 or less falls back to the full screen width or kBannerHeight,
            // so a default AdSize gives a full-width strip.
            float w = ad.size.width > 0 ? ad.size.width : Input::kScreenWidth;
            float ht = ad.size.height > 0 ? ad.size.height : kBannerHeight;
            float y = ad.position == AdPosition::Top ? 0 : ad.position == AdPosition::Center ? (Input::kScreenHeight - ht) / 2
                                                                                              : Input::kScreenHeight - ht;
            add(kBannerOverlay, [strip = OverlayPainter::Box{(Input::kScreenWidth - w) / 2, y, w, ht}](const OverlayPainter& p) {
                p.fill(strip, Color::rgb(250, 250, 250));
                p.frame(strip, kTestAdYellow, 6);
                p.label(strip, "TEST AD  -  banner", 44, Color::rgb(30, 30, 30), true);
            });
        } else if (ad.format == AdFormat::Native) {
            // Works on a copy of the box; Center keeps its y as it is. The parts inside are
            // offsets from it: with the box at y 560, the button runs from 1160 to 1290, above the
            // box's lower edge at 1360.
            auto b = kNativeBox;
            if (ad.position == AdPosition::Top) b.y = 0;
            if (ad.position == AdPosition::Bottom) b.y = Input::kScreenHeight - b.h;
            std::string caption = "native ad (" + (ad.templateId.empty() ? std::string("medium") : ad.templateId) + ")";
            add(kNativeOverlay, [b, caption](const OverlayPainter& p) {
                p.fill(b, Color::rgb(250, 250, 250));
                p.frame(b, kTestAdYellow, 8);
                p.label({b.x, b.y + 40, b.w, 90}, "TEST AD", 72, Color::rgb(30, 30, 30), true);
                p.fill({b.x + 60, b.y + 160, b.w - 120, 380}, Color::rgb(200, 210, 225));
                p.label({b.x + 60, b.y + 160, b.w - 120, 380}, caption, 44, Color::rgb(60, 60, 60));
                p.fill({b.x + 200, b.y + 600, b.w - 400, 130}, Color::rgb(40, 120, 220));
                p.label({b.x + 200, b.y + 600, b.w - 400, 130}, "INSTALL", 52, Color::white(), true);
            });
        }
    }
    if (showing_) {
        add(kFullScreenOverlay, [this](const OverlayPainter& p) {
            if (!showing_) return;
            p.fill({0, 0, Input::kScreenWidth, Input::kScreenHeight}, kDark);
            p.fill({140, 620, 800, 260}, kTestAdYellow);
            p.label({140, 620, 800, 260}, "TEST AD", 130, Color::rgb(20, 20, 20), true);
            p.label({0, 940, Input::kScreenWidth, 100}, formatName(showing_->format), 64, Color::white(), true);
            float left = secondsLeft();
            // Rounded up, so 4.2 seconds left reads 5 and the line never shows 0 while time
            // remains.
            std::string line = left > 0 ? "Ad ends in " + std::to_string(static_cast<int>(std::ceil(left)))
                                        : (showing_->format == AdFormat::Rewarded ? "Reward earned - close the ad" : "Close the ad");
            p.label({0, 1080, Input::kScreenWidth, 100}, line, 56, Color::white());
            drawClose(p);
        }, true);
    }
    if (inspector_) {
        add(kInspectorOverlay, [this](const OverlayPainter& p) {
            p.fill({40, 20, 1000, 1200}, Color::rgb(10, 10, 10, 220));
            p.label({40, 40, 880, 100}, "Ad inspector (test ads)", 52, kTestAdYellow, true);
            float y = 180;
            for (int f = 0; f < ServicesSettings::kFormats; ++f) {
                int loaded = 0, loading = 0;
                for (auto& [h, ad] : ads_) {
                    if (idx(ad.format) != f) continue;
                    // An ad on screen still counts as loaded; failed and already shown ads are in
                    // neither number.
                    loaded += ad.state == State::Loaded || ad.state == State::Showing;
                    loading += ad.state == State::Loading;
                }
                std::string row = std::string(formatName(static_cast<AdFormat>(f))) + "  " + settings_.unitIds[f] +
                                  "  fill " + std::to_string(static_cast<int>(settings_.fill[f] * 100)) + "%  loaded " +
                                  std::to_string(loaded) + "  loading " + std::to_string(loading);
                p.label({60, y, 960, 90}, row, 34, Color::white());
                // Rows are 110 apart from 180 on, so Rewarded, index 2, sits at 400, and the
                // network line follows below the last row.
                y += 110;
            }
            p.label({60, y + 20, 960, 90}, std::string("network ") + (Device::networkReachable() ? "on" : "off") + ", test devices " +
                                               std::to_string(testDeviceIds_.size()), 34, Color::white());
            drawClose(p);
        });
    }
}

}  // namespace sluice
