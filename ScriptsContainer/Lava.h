#pragma once
#include "platform/engine/Assets.h"
#include "platform/engine/Component.h"
#include "platform/engine/Describe.h"

/// A lava drop (tag "Magma"): water or rock touching it sets it hard into `hardObject`, once.
class Lava final : public sluice::Component {
    SLUICE_COMPONENT(Lava)
public:
    sluice::TemplateRef hardObject;
    bool modify = false;

    void onContactBegin(const sluice::Contact& contact) override;

private:
    void Harden();
};
