#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Describe.h"

namespace sluice {

/// Fades, locks or lets clicks through a whole UI subtree. Groups nest: alphas multiply and any
/// group that says no wins, from the object up to its canvas. A disabled group has no say.
class CanvasGroup final : public Component {
    SLUICE_COMPONENT(CanvasGroup)
public:
    float alpha() const { return alpha_; }
    void setAlpha(float a) { alpha_ = clamp01(a); }
    bool interactable() const { return interactable_; }
    void setInteractable(bool on) { interactable_ = on; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void setBlocksRaycasts(bool on) { blocksRaycasts_ = on; }

    /// Product of every group alpha from `o` up to its canvas (inclusive).
    static float effectiveAlpha(const SceneObject& o);
    /// False when any group from `o` up to its canvas is not interactable.
    static bool interactableAt(const SceneObject& o);
    /// False when any group from `o` up to its canvas lets the pointer through.
    static bool blocksRaycastsAt(const SceneObject& o);

private:
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
};

}  // namespace sluice
