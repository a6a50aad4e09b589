/*
 * Holds the one process-wide pointer to the service in use, without owning it.
 */
#include "platform/sdk/RemoteConfig.h"

namespace sluice {
namespace {
RemoteConfig* g_current = nullptr;
}  // namespace

RemoteConfig* RemoteConfig::current() { return g_current; }
void RemoteConfig::setCurrent(RemoteConfig* config) { g_current = config; }

}  // namespace sluice
