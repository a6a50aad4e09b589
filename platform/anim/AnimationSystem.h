#pragma once
#include "platform/engine/EngineModule.h"

namespace sluice {

/// Moves every active SkeletonAnimation and ParticleEffect of the loaded scenes on by the
/// frame's scaled time, in the late step. Add one to the Application.
class AnimationSystem final : public EngineModule {
public:
    void lateUpdate() override;
    /// The same with a given time step.
    void advance(float dt);
};

}  // namespace sluice
