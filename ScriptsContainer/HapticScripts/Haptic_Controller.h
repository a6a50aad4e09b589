#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Describe.h"

/// Short buzzes on taps and hits, when the player has vibration on. Lives across scenes.
class Haptic_Controller final : public sluice::Component {
    SLUICE_COMPONENT(Haptic_Controller)
public:
    static inline Haptic_Controller* Instance = nullptr;

    /// 1 = on.
    int _vibration = 1;

    void awake() override;
    void start() override;
    void onDestroy() override;

    void LightHaptic();
    void MediumHaptic();
    void HeavyHaptic();
};
