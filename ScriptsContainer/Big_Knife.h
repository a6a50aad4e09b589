#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Describe.h"
#include "platform/engine/Ref.h"

/// The sword pickup (tag "Sword"): lava sets it on fire and it is gone two seconds later.
class Big_Knife final : public sluice::Component {
    SLUICE_COMPONENT(Big_Knife)
public:
    /// Child 1 of the sword: its fire effect.
    sluice::Ref<sluice::SceneObject> _fire;

    void start() override;
    void onContactBegin(const sluice::Contact& contact) override;
};
