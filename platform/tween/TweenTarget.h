#pragma once
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

namespace sluice {

/// What a tween belongs to: the object or component whose property it moves. The tween stops,
/// without touching it, once that is gone; killing by object matches `object`.
struct TweenTarget {
    Ref<SceneObject> object;
    std::shared_ptr<LifeToken> life;

    /// Nothing: a tween of it stops at once.
    TweenTarget() = default;
    TweenTarget(SceneObject& o) : object(&o), life(o.lifeToken()) {}
    TweenTarget(Component& c) : object(&c.object()), life(c.lifeToken()) {}
    template <class T>
    TweenTarget(const Ref<T>& r) {
        if (T* p = r.get()) *this = TweenTarget(*p);
    }

    bool alive() const { return life && life->alive && object; }
};

}  // namespace sluice
