#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Describe.h"

/// A hint for any control: it hides on the first pin step, bar slide or rope cut.
class ActionTutScript final : public sluice::Component {
    SLUICE_COMPONENT(ActionTutScript)
public:
    void ActionPerformed();

    void onEnable() override;
    void onDisable() override;
};
