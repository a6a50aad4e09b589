#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Describe.h"

/// A hide operation that does nothing, for buttons that must swallow a tap.
class Disabale_Object final : public sluice::Component {
    SLUICE_COMPONENT(Disabale_Object)
public:
    void Hide();
};
