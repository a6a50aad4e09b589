/*
 * Logs the first contact of its object that has another object to name, with the time, and ignores
 * the later ones.
 */
#include "app/LandingReporter.h"

#include <cstdio>

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

SLUICE_DESCRIBE(LandingReporter) {}

void LandingReporter::onContactBegin(const sluice::Contact& contact) {
    // A contact without another object does not use up the single report.
    if (landed_ || !contact.other) return;
    landed_ = true;
    char at[32];
    std::snprintf(at, sizeof at, "%.2f", sluice::Time::time());
    sluice::Log::write(object().name() + " landed on " + contact.other->name() + " at " + at + " s");
}
