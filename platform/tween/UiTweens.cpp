/*
 * Factories that aim the general to helper at UI properties; each passes the same object as the
 * tween's target, so the captured pointer is used only while that object is alive.
 */
#include "platform/tween/UiTweens.h"

#include <functional>

#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace sluice::Tweens {

Tween fade(CanvasGroup& group, float goal, float duration) {
    CanvasGroup* g = &group;
    return to(group, std::function<float()>([g] { return g->alpha(); }),
              std::function<void(float)>([g](float a) { g->setAlpha(a); }), goal, duration);
}

Tween anchorMove(RectTransform& rect, Vec2 goal, float duration) {
    RectTransform* r = &rect;
    // Read when the tween starts, so a delayed move leaves from the position held then.
    return to(rect, std::function<Vec2()>([r] { return r->anchoredPosition(); }),
              std::function<void(Vec2)>([r](Vec2 v) { r->setAnchoredPosition(v); }), goal, duration);
}

}  // namespace sluice::Tweens
