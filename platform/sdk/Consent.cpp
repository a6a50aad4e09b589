/*
 * Holds the one shared pointer to the consent service, without owning it.
 */
#include "platform/sdk/Consent.h"

namespace sluice {
namespace {
Consent* g_current = nullptr;
}  // namespace

Consent* Consent::current() { return g_current; }
void Consent::setCurrent(Consent* consent) { g_current = consent; }

}  // namespace sluice
