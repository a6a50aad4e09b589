#pragma once
#include <vector>

#include "platform/engine/Assets.h"
#include "platform/engine/Component.h"
#include "platform/engine/Describe.h"

/// A water drop (tag "Water"): on lava it boils off into a short-lived fog; on rock it soaks away.
class Liquid final : public sluice::Component {
    SLUICE_COMPONENT(Liquid)
public:
    sluice::TemplateRef poisonousFogg;

    Liquid();
    ~Liquid() override;
    /// Every drop that exists, in or out of the scenes, in no order: the water sound counts the
    /// moving ones often, and a walk of every object for it would cost more than the counting.
    static const std::vector<Liquid*>& all();

    void onContactBegin(const sluice::Contact& contact) override;
};
