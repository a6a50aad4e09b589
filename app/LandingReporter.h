#pragma once
#include "platform/engine/Describe.h"

/// Sample-scene helper: writes a log line the first time its object touches something, so a
/// headless run of the sample shows the physics at work.
class LandingReporter final : public sluice::Component {
    SLUICE_COMPONENT(LandingReporter)
public:
    void onContactBegin(const sluice::Contact& contact) override;

private:
    bool landed_ = false;
};
