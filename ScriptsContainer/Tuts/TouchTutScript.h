#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Describe.h"

/// A hint for cutting a rope: it hides on the first rope cut only.
class TouchTutScript final : public sluice::Component {
    SLUICE_COMPONENT(TouchTutScript)
public:
    void ActionPerformed();

    void onEnable() override;
    void onDisable() override;
};
