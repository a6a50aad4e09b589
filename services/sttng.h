#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Describe.h"

/// Forwards to the menus as soon as its scene starts.
class sttng final : public sluice::Component {
    SLUICE_COMPONENT(sttng)
public:
    void start() override;
};
