#pragma once
#include <functional>
#include <string>

namespace sluice {

/// What the game asks of the device: network reachability and opening a web address. Both
/// belong to the engine context: reachable and no opener in a fresh one.
class Device final {
public:
    /// From the settings and `--offline`.
    static bool networkReachable();
    static void setNetworkReachable(bool reachable);
    /// Opens `url` in the browser (the window build) or logs it (headless). Only an http:// or
    /// https:// address is opened; anything else is logged and refused.
    static void openUrl(const std::string& url);
    static bool isWebAddress(const std::string& url);
    static void setUrlOpener(std::function<void(const std::string&)> opener);
};

}  // namespace sluice
