#pragma once
#include <functional>
#include <optional>
#include <string>

namespace sluice {

/// A short message at the bottom of the screen ("No internet connection"), shown for two
/// seconds of unscaled time, drawn as an overlay under the services' screens (a full-screen ad
/// hides it); a new one replaces the old. Every message also goes to the log as
/// "Toast: <message>". A phone build may hand messages to its own system toast instead
/// (setPresenter). The toast and the presenter are the current engine context's. Main thread only.
class Toast final {
public:
    static constexpr float kSeconds = 2;

    struct Shown {
        std::string message;
        float secondsLeft;
    };

    static void show(std::string message);
    /// The toast on screen now, if any.
    static std::optional<Shown> current();

    /// Hands every message to `presenter` instead of the screen (current() stays empty);
    /// an empty function goes back to the screen.
    static void setPresenter(std::function<void(const std::string&)> presenter);
    /// Drops the toast on screen.
    static void clear();
};

}  // namespace sluice
