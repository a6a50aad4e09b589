#pragma once
#include <functional>

#include "platform/engine/Math.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenTarget.h"

namespace sluice {

class Component;
class SceneObject;

/// Making tweens. Every factory starts the tween on the TweenManager at once; set its ease,
/// delay, loops and completion on the returned handle in the same frame. Without a manager the
/// tween never runs (logged once).
namespace Tweens {

/// Any property read and written through `get` and `set`, belonging to `target`.
Tween to(TweenTarget target, std::function<float()> get, std::function<void(float)> set, float goal, float duration);
Tween to(TweenTarget target, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 goal, float duration);
Tween to(TweenTarget target, std::function<Color()> get, std::function<void(Color)> set, Color goal, float duration);
/// A number from `from` to `goal`, handed to `onUpdate` each frame.
Tween value(TweenTarget target, float from, float goal, float duration, std::function<void(float)> onUpdate);

/// The object's local position.
Tween moveLocal(SceneObject& object, Vec2 goal, float duration);
Tween moveLocalX(SceneObject& object, float goal, float duration);
Tween moveLocalY(SceneObject& object, float goal, float duration);
/// The object's world position.
Tween move(SceneObject& object, Vec2 goal, float duration);
/// The object's local scale.
Tween scale(SceneObject& object, Vec2 goal, float duration);
Tween scale(SceneObject& object, float uniformGoal, float duration);
/// The object's local rotation (degrees). With `fullTurn` the angle goes literally from its
/// start to `goalDegrees` (0 to 360 is a whole turn); otherwise the shortest way round, ending
/// at the goal's direction (350 to 10 ends at 370).
Tween rotate(SceneObject& object, float goalDegrees, float duration, bool fullTurn = false);

/// Stops every tween of `object` (the object's own transform and its components' properties);
/// with `complete`, each first jumps to its end and calls its completion. Returns how many.
int kill(const SceneObject& object, bool complete = false);
int kill(const Component& component, bool complete = false);
bool isTweening(const SceneObject& object);

/// Hands a tween made by hand to the manager; returns it.
Tween run(Tween tween);

}  // namespace Tweens
}  // namespace sluice
