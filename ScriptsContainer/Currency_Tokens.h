#pragma once
#include "platform/engine/Assets.h"
#include "platform/engine/Component.h"
#include "platform/engine/Describe.h"
#include "platform/engine/Ref.h"
#include "platform/physics/RaycastHit.h"

/// A coin or the chest: tells the hero when it lies on the floor, sometimes sparkles, and burns
/// in lava, which loses the mission.
class Currency_Tokens final : public sluice::Component {
    SLUICE_COMPONENT(Currency_Tokens)
public:
    sluice::TemplateRef currencyTokenPS;
    sluice::TemplateRef lavaPS;
    /// Seen resting on "Ground" once; stays set.
    bool onFloor = false;
    /// The latest floor probe; its object is only valid in the frame it was taken. There are
    /// none once the coin is on the floor.
    sluice::RaycastHit _floorHit;

    void start() override;
    void update() override;
    void onContactBegin(const sluice::Contact& contact) override;
};
