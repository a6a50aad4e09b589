#include "platform/anim/AnimationSystem.h"

#include <typeinfo>
#include <vector>

#include "platform/anim/ParticleEffect.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/engine/Application.h"
#include "platform/engine/Time.h"

namespace sluice {

void AnimationSystem::lateUpdate() { advance(Time::deltaTime()); }

void AnimationSystem::advance(float dt) {
    if (!Application::exists()) return;
    // Gathered first: an effect's callback may add or remove objects.
    std::vector<Ref<SkeletonAnimation>> skeletons;
    std::vector<Ref<ParticleEffect>> effects;
    Application::current().scenes().forEachObject([&](SceneObject& o) {
        // Both classes are final: the exact type says the same as a cast, for less.
        for (auto& c : o.components()) {
            const std::type_info& type = typeid(*c);
            if (type == typeid(SkeletonAnimation)) skeletons.emplace_back(static_cast<SkeletonAnimation*>(c.get()));
            else if (type == typeid(ParticleEffect)) effects.emplace_back(static_cast<ParticleEffect*>(c.get()));
        }
        return true;
    });
    for (auto& s : skeletons)
        if (s && s->isActiveAndEnabled()) s->advance(dt);
    for (auto& e : effects)
        if (e && e->isActiveAndEnabled()) e->advance(dt);
}

}  // namespace sluice
