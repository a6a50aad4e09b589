#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/EngineModule.h"
#include "platform/engine/Ref.h"

namespace sluice {

class Component;
class ParticleEffect;
class SkeletonAnimation;

/// Moves every active SkeletonAnimation and ParticleEffect of the loaded scenes on by the
/// frame's scaled time, in the late step: the skeletons, then the effects, each in scene order
/// (active scene first, depth first), as a walk of the scenes would meet them. Effects draw from
/// the shared Random, so that order is what keeps runs repeatable. Add one to the Application.
class AnimationSystem final : public EngineModule {
public:
    void lateUpdate() override;
    /// The same with a given time step.
    void advance(float dt);

    /// The two animated classes say when one is made and when it goes, so the late step finds
    /// them without walking every object of the scenes.
    static void made(SkeletonAnimation& skeleton);
    static void made(ParticleEffect& effect);
    static void gone(Component& animated);

private:
    struct Entry {
        Component* component;
        std::uint32_t key, keyLength;  // its place in the scenes, in keys_
        bool skeleton;
    };
    void gather();

    std::vector<Entry> entries_;
    std::vector<std::uint32_t> keys_;
    std::vector<Ref<SkeletonAnimation>> skeletons_;
    std::vector<Ref<ParticleEffect>> effects_;
};

}  // namespace sluice
