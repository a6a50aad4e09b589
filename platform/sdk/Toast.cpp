#include "platform/sdk/Toast.h"

#include <algorithm>

#include "platform/engine/EngineContext.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/render/OverlayPainter.h"
#include "platform/render/Overlays.h"

namespace sluice {
namespace {
constexpr const char* kOverlay = "toast";
// Under the services' screens: a full-screen ad hides it.
constexpr int kDepth = -1;
// It fades out over its last moments.
constexpr float kFade = 0.3f;

// The run's toast and presenter.
struct ToastState {
    std::optional<std::string> message;
    double shownAt = 0;  // unscaled clock
    std::function<void(const std::string&)> presenter;
};
ToastState& state() { return EngineContext::current().state<ToastState>(); }

// A rounded dark pill near the bottom with the message in white.
void draw(const OverlayPainter& p) {
    auto toast = Toast::current();
    if (!toast || toast->message.empty()) return;
    const float alpha = std::min(1.0f, toast->secondsLeft / kFade);
    constexpr int kPx = 40;
    constexpr float kWrap = 860, kPadX = 48, kPadY = 26;
    Vec2 text = p.textSize(toast->message, kPx, false, kWrap);
    if (text.x <= 0) return;
    float w = text.x + 2 * kPadX, h = text.y + 2 * kPadY;
    OverlayPainter::Box pill{(Input::kScreenWidth - w) * 0.5f, Input::kScreenHeight - 260 - h * 0.5f, w, h};
    p.fillRounded(pill, std::min(h * 0.5f, 60.0f), {0.08f, 0.09f, 0.11f, 0.88f * alpha});
    p.label(pill, toast->message, kPx, {1, 1, 1, alpha}, false, kWrap);
}
}  // namespace

void Toast::show(std::string message) {
    auto& s = state();
    Log::write("Toast: " + message);
    if (s.presenter) {
        s.presenter(message);
        return;
    }
    s.message = std::move(message);
    s.shownAt = Time::unscaledTime();
    if (Overlays* overlays = Overlays::current()) overlays->add(kOverlay, draw, false, kDepth);
}

std::optional<Toast::Shown> Toast::current() {
    auto& s = state();
    if (!s.message) return std::nullopt;
    double shownFor = Time::unscaledTime() - s.shownAt;
    // A clock that went back was reset with a new Application: that toast belongs to the old one.
    if (shownFor < 0 || shownFor >= kSeconds) {
        s.message.reset();
        return std::nullopt;
    }
    return Shown{*s.message, static_cast<float>(kSeconds - shownFor)};
}

void Toast::setPresenter(std::function<void(const std::string&)> presenter) {
    state().presenter = std::move(presenter);
}

void Toast::clear() { state().message.reset(); }

}  // namespace sluice
