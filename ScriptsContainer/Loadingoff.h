#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Describe.h"

/// Hides its object 2 s after each time it is shown.
class Loadingoff final : public sluice::Component {
    SLUICE_COMPONENT(Loadingoff)
public:
    void onEnable() override;
    void Deactivateit();
};
