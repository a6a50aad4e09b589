#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Describe.h"
#include "platform/engine/Routine.h"

/// The boot scene: gives the services a few seconds to start, then loads the next scene.
class Preparing final : public sluice::Component {
    SLUICE_COMPONENT(Preparing)
public:
    void start() override;

    /// 60 frames per second; for scene bindings.
    void Buffering();
    /// Waits 4 s, then loads build index 1.
    sluice::Routine StartMission();
};
