#include "platform/sdk/Toast.h"

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace sluice {
namespace {
struct ToastState {
    std::optional<std::string> message;
    double shownAt = 0;  // unscaled clock
    std::function<void(const std::string&)> presenter;
};
ToastState& state() {
    static ToastState s;
    return s;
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
