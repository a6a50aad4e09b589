#include "platform/engine/Device.h"

#include "platform/engine/Log.h"

namespace sluice {
namespace {
bool g_reachable = true;
std::function<void(const std::string&)>& opener() {
    static std::function<void(const std::string&)> f;
    return f;
}
}  // namespace

bool Device::networkReachable() { return g_reachable; }
void Device::setNetworkReachable(bool reachable) { g_reachable = reachable; }
void Device::setUrlOpener(std::function<void(const std::string&)> o) { opener() = std::move(o); }
void Device::openUrl(const std::string& url) {
    Log::write("Opening " + url);
    if (opener()) opener()(url);
}

}  // namespace sluice
