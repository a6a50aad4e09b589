/*
 * Combines the settings of nested groups for one object by walking from it up to its canvas. The
 * three queries share that walk: alpha multiplies through the enabled groups, while the two flags
 * stop at the first group that says no.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/UiCast.h"

namespace sluice {
namespace {
// Visits the enabled groups from `o` up to its canvas; stops early when `visit` returns false.
template <class F>
void forGroupsUp(const SceneObject& o, F visit) {
    for (const SceneObject* p = &o; p; p = p->parent()) {
        bool atCanvas = false;
        for (auto& c : p->components()) {
            if (auto* g = ui_detail::as<CanvasGroup>(c.get())) {
                if (g->enabled() && !visit(*g)) return;
            } else if (ui_detail::as<Canvas>(c.get())) {
                atCanvas = true;
            }
        }
        // Tested only after the whole component list, so a group on the canvas object counts
        // whether it stands before or after the Canvas.
        if (atCanvas) return;
    }
}
}  // namespace

SLUICE_DESCRIBE(CanvasGroup) {
    d.field("alpha", &CanvasGroup::alpha_);
    d.field("interactable", &CanvasGroup::interactable_);
    d.field("blocksRaycasts", &CanvasGroup::blocksRaycasts_);
}

float CanvasGroup::effectiveAlpha(const SceneObject& o) {
    float a = 1;
    forGroupsUp(o, [&](const CanvasGroup& g) {
        a *= g.alpha_;
        return true;
    });
    // Clamped once, on the finished product: 0.5 inside 0.5 gives 0.25, and no group at all gives
    // 1.
    return clamp01(a);
}

bool CanvasGroup::interactableAt(const SceneObject& o) {
    bool yes = true;
    // The assignment is also the visitor's result, so a false is stored and ends the walk at once.
    forGroupsUp(o, [&](const CanvasGroup& g) { return yes = g.interactable_; });
    return yes;
}

bool CanvasGroup::blocksRaycastsAt(const SceneObject& o) {
    bool yes = true;
    forGroupsUp(o, [&](const CanvasGroup& g) { return yes = g.blocksRaycasts_; });
    return yes;
}

}  // namespace sluice
