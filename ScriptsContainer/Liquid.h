#pragma once
#include "platform/engine/Assets.h"
#include "platform/engine/Component.h"
#include "platform/engine/Describe.h"

/// A water drop (tag "Water"): on lava it boils off into a short-lived fog; on rock it soaks away.
class Liquid final : public sluice::Component {
    SLUICE_COMPONENT(Liquid)
public:
    sluice::TemplateRef poisonousFogg;

    void onContactBegin(const sluice::Contact& contact) override;
};
