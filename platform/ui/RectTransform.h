#pragma once
#include <optional>

#include "platform/engine/Component.h"
#include "platform/engine/Describe.h"
#include "platform/ui/ScreenRect.h"

namespace sluice {

class Canvas;

/// A UI element's rectangle, laid out in its parent rect (the nearest RectTransform up the tree,
/// else the canvas). Anchors are fractions of the parent rect; with both anchors equal the size
/// is sizeDelta, otherwise the anchor span plus sizeDelta. The pivot sits at the anchor reference
/// point (the anchors blended by the pivot) plus anchoredPosition (px, y up) plus the object's
/// local position; the object's local scale and rotation act about the pivot. Objects between
/// without a RectTransform take no part. Nothing is cached: every call lays out afresh.
class RectTransform final : public Component {
    SLUICE_COMPONENT(RectTransform)
public:
    /// A laid-out rect: local points (px from the pivot, y up, unscaled) to the screen.
    struct Frame {
        /// Local to canvas units (from the canvas's bottom left, y up): (a x + c y + tx, b x + d y + ty).
        float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
        Vec2 size;
        Vec2 pivot;
        /// Screen px per canvas unit.
        float canvasScale = 1;

        /// The rect's bottom-left corner in local coordinates.
        Vec2 rectMin() const { return {-pivot.x * size.x, -pivot.y * size.y}; }
        Vec2 toScreen(Vec2 local) const;
        /// A fraction of the rect (0..1 from its bottom left, y up) on the screen; fills use it.
        Vec2 normalizedToScreen(Vec2 uv) const;
        /// Empty when the rect is squashed to nothing (scale 0).
        std::optional<Vec2> toLocal(Vec2 screen) const;
        bool contains(Vec2 screen) const;
        ScreenRect screenRect() const;
        /// The frame of a child rect laid out in this one.
        Frame child(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 offset, Vec2 sizeDelta, float rotation,
                    Vec2 scale) const;
        /// The whole-screen frame of a canvas (the default screen when null).
        static Frame ofCanvas(const Canvas* canvas);
    };

    Vec2 anchorMin() const { return anchorMin_; }
    void setAnchorMin(Vec2 v) { anchorMin_ = v; }
    Vec2 anchorMax() const { return anchorMax_; }
    void setAnchorMax(Vec2 v) { anchorMax_ = v; }
    Vec2 pivot() const { return pivot_; }
    void setPivot(Vec2 v) { pivot_ = v; }
    Vec2 anchoredPosition() const { return anchoredPosition_; }
    void setAnchoredPosition(Vec2 v) { anchoredPosition_ = v; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    void setSizeDelta(Vec2 v) { sizeDelta_ = v; }

    Frame frame() const;
    ScreenRect screenRect() const { return frame().screenRect(); }
    /// The rect's size in its own px (before scale).
    Vec2 rectSize() const { return frame().size; }
    /// The pivot point on the screen (where coins fly to, where screen particles sit).
    Vec2 screenPosition() const { return frame().toScreen({}); }
    bool contains(Vec2 screen) const { return frame().contains(screen); }

    /// The rect an object is drawn in: its RectTransform's, or the canvas's for the canvas object.
    static std::optional<Frame> frameOf(const SceneObject& o);

private:
    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_;
    Vec2 sizeDelta_{100, 100};
};

}  // namespace sluice
