#pragma once
#include "platform/engine/Assets.h"
#include "platform/engine/Component.h"
#include "platform/engine/Describe.h"

namespace sluice {

/// A sprite (or a flat colour when it has none) filling its object's rect. Data only: the
/// renderer draws it in EventSystem::drawOrder(). Hit tests take the whole rect, whatever the fill.
class Image final : public Component {
    SLUICE_COMPONENT(Image)
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    const SpriteRef& sprite() const { return sprite_; }
    void setSprite(SpriteRef s) { sprite_ = std::move(s); }
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    Type imageType() const { return imageType_; }
    void setImageType(Type t) { imageType_ = t; }
    FillMethod fillMethod() const { return fillMethod_; }
    void setFillMethod(FillMethod m) { fillMethod_ = m; }
    /// Where the fill grows from. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    /// Radial360: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin() const { return fillOrigin_; }
    void setFillOrigin(int o) { fillOrigin_ = o; }
    /// 0..1 of the fill shown.
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float a) { fillAmount_ = clamp01(a); }
    /// Radial fills: the shown part sweeps clockwise from the origin.
    bool fillClockwise() const { return fillClockwise_; }
    void setFillClockwise(bool on) { fillClockwise_ = on; }
    bool preserveAspect() const { return preserveAspect_; }
    void setPreserveAspect(bool on) { preserveAspect_ = on; }
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool on) { raycastTarget_ = on; }
    /// Sliced: the corner size in px kept unscaled.
    float sliceBorder() const { return sliceBorder_; }
    void setSliceBorder(float px) { sliceBorder_ = px; }

    /// The colour to draw with: color, times the tint of a Button on the same object, alpha times
    /// the CanvasGroups above.
    Color drawColor() const;

private:
    SpriteRef sprite_;
    Color color_;
    Type imageType_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    int fillOrigin_ = 0;
    float fillAmount_ = 1;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
    bool raycastTarget_ = true;
    float sliceBorder_ = 0;
};

}  // namespace sluice
