#include "platform/anim/AnimationSystem.h"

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
        for (auto& c : o.components()) {
            if (auto* s = dynamic_cast<SkeletonAnimation*>(c.get())) skeletons.emplace_back(s);
            else if (auto* e = dynamic_cast<ParticleEffect*>(c.get())) effects.emplace_back(e);
        }
        return true;
    });
    for (auto& s : skeletons)
        if (s && s->isActiveAndEnabled()) s->advance(dt);
    for (auto& e : effects)
        if (e && e->isActiveAndEnabled()) e->advance(dt);
}

}  // namespace sluice
