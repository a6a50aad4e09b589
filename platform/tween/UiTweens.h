#pragma once
#include "platform/engine/Math.h"
#include "platform/tween/Tween.h"

namespace sluice {

class CanvasGroup;
class RectTransform;

namespace Tweens {

/// The group alpha of a UI subtree.
Tween fade(CanvasGroup& group, float goal, float duration);
/// A UI rect's anchored position (px, y up).
Tween anchorMove(RectTransform& rect, Vec2 goal, float duration);

}  // namespace Tweens
}  // namespace sluice
