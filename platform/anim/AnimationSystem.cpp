#include "platform/anim/AnimationSystem.h"

#include <algorithm>

#include "platform/anim/ParticleEffect.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/engine/Application.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace sluice {
namespace {
struct Animated {
    Component* component;
    bool skeleton;
};
// Every SkeletonAnimation and ParticleEffect that exists, on an object or not, in no order.
std::vector<Animated>& animated() {
    static std::vector<Animated> all;
    return all;
}

std::uint32_t indexIn(const std::vector<std::unique_ptr<SceneObject>>& list, const SceneObject* o) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == o) return static_cast<std::uint32_t>(i);
    return 0;
}
}  // namespace

void AnimationSystem::made(SkeletonAnimation& s) { animated().push_back({&s, true}); }

void AnimationSystem::made(ParticleEffect& e) { animated().push_back({&e, false}); }

void AnimationSystem::gone(Component& c) {
    auto& all = animated();
    auto it = std::find_if(all.begin(), all.end(), [&](const Animated& a) { return a.component == &c; });
    if (it != all.end()) {
        *it = all.back();
        all.pop_back();
    }
}

void AnimationSystem::lateUpdate() { advance(Time::deltaTime()); }

// The animated components a walk of the loaded scenes would meet (objects active all the way up
// to the root of a loaded scene), each with its place as a key: the scene, then the index of
// every object from the root down (plus one), then 0 and the component's index on its object,
// so that an object's components come before those of its children.
void AnimationSystem::gather() {
    entries_.clear();
    keys_.clear();
    const SceneManager& scenes = Application::current().scenes();
    for (const auto& [c, skeleton] : animated()) {
        const SceneObject* o = c->attachedObject();
        if (!o || !o->activeInHierarchy() || !scenes.holds(*o)) continue;
        const SceneObject* root = o;
        while (root->parent()) root = root->parent();

        const auto start = static_cast<std::uint32_t>(keys_.size());
        // The active scene comes first, then the one that outlives loads.
        keys_.push_back(root->scene() == scenes.activeScene() ? 0 : 1);
        for (const SceneObject* at = o; at; at = at->parent())
            keys_.push_back(1 + indexIn(at->parent() ? at->parent()->children() : root->scene()->roots(), at));
        std::reverse(keys_.begin() + start + 1, keys_.end());
        keys_.push_back(0);
        std::uint32_t slot = 0;
        while (slot < o->components().size() && o->components()[slot].get() != c) ++slot;
        keys_.push_back(slot);
        entries_.push_back({c, start, static_cast<std::uint32_t>(keys_.size()) - start, skeleton});
    }
    std::sort(entries_.begin(), entries_.end(), [this](const Entry& a, const Entry& b) {
        return std::lexicographical_compare(keys_.begin() + a.key, keys_.begin() + a.key + a.keyLength,
                                            keys_.begin() + b.key, keys_.begin() + b.key + b.keyLength);
    });
}

void AnimationSystem::advance(float dt) {
    if (!Application::exists()) return;
    // Gathered first: an effect's callback may add or remove objects.
    gather();
    skeletons_.clear();
    effects_.clear();
    for (const Entry& e : entries_) {
        if (e.skeleton) skeletons_.emplace_back(static_cast<SkeletonAnimation*>(e.component));
        else effects_.emplace_back(static_cast<ParticleEffect*>(e.component));
    }
    for (auto& s : skeletons_)
        if (s && s->isActiveAndEnabled()) s->advance(dt);
    for (auto& e : effects_)
        if (e && e->isActiveAndEnabled()) e->advance(dt);
}

}  // namespace sluice
