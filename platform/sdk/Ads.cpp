/*
 * Holds the current Ads object as a plain pointer, null until setCurrent() is given one and not
 * deleted here, and gives ad formats fixed lowercase names.
 */
#include "platform/sdk/Ads.h"

namespace sluice {
namespace {
Ads* g_current = nullptr;
}  // namespace

Ads* Ads::current() { return g_current; }
void Ads::setCurrent(Ads* ads) { g_current = ads; }

const char* Ads::formatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner: return "banner";
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Rewarded: return "rewarded";
        case AdFormat::AppOpen: return "app-open";
        case AdFormat::Native: return "native";
    }
    return "?";
}

}  // namespace sluice
