#pragma once
#include <functional>
#include <optional>
#include <string>

namespace sluice {

/// A short message at the bottom of the screen ("No internet connection"), shown for two
/// seconds of unscaled time; a new one replaces the old. Every message also goes to the log as
/// "Toast: <message>", which is all a headless run shows. A phone build may hand messages to
/// its own system toast instead (setPresenter). Main thread only.
class Toast final {
public:
    static constexpr float kSeconds = 2;

    struct Shown {
        std::string message;
        float secondsLeft;
    };

    static void show(std::string message);
    /// The toast the window should draw now, if any.
    static std::optional<Shown> current();

    /// Hands every message to `presenter` instead of the window (current() stays empty);
    /// an empty function goes back to the window.
    static void setPresenter(std::function<void(const std::string&)> presenter);
    /// Drops the toast on screen.
    static void clear();
};

}  // namespace sluice
