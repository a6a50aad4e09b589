/*
 * Holds the device state of the current engine context and decides which addresses reach the
 * opener. An address must pass the web check; it is then logged and handed to the opener if one is
 * set.
 */
#include "platform/engine/Device.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "platform/engine/EngineContext.h"
#include "platform/engine/Log.h"

namespace sluice {
namespace {
struct DeviceState {
    bool reachable = true;
    std::function<void(const std::string&)> opener;
};
DeviceState& st() { return EngineContext::current().state<DeviceState>(); }
std::function<void(const std::string&)>& opener() { return st().opener; }
}  // namespace

bool Device::networkReachable() { return st().reachable; }
void Device::setNetworkReachable(bool reachable) { st().reachable = reachable; }
void Device::setUrlOpener(std::function<void(const std::string&)> o) { opener() = std::move(o); }
bool Device::isWebAddress(const std::string& url) {
    auto starts = [&](std::string_view scheme) {
        if (url.size() <= scheme.size()) return false;
        for (std::size_t i = 0; i < scheme.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
        return true;
    };
    if (!starts("http://") && !starts("https://")) return false;
    // One word, printable: nothing the browser's launcher could read as more than an address.
    return std::none_of(url.begin(), url.end(), [](char c) {
        // Where char is signed, a byte such as 0xC3 would be negative and fall under the 0x20
        // test; as unsigned it passes.
        auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

void Device::openUrl(const std::string& url) {
    if (!isWebAddress(url)) {
        Log::write("Not opening \"" + url + "\": only http:// and https:// addresses are opened");
        return;
    }
    Log::write("Opening " + url);
    // Calling an empty std::function throws, so without an opener the address is only logged.
    if (opener()) opener()(url);
}

}  // namespace sluice
