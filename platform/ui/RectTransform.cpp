/*
 * Works out where a UI rectangle lies on the screen. frame() finds the nearest ancestor with a
 * canvas or a rect, takes that one's frame recursively and applies child() to it, so transforms
 * build up from the canvas down. The resulting Frame maps local points by a matrix to canvas units
 * and then to screen pixels; toLocal() runs this backwards for hit tests, and screenRect() splits
 * it into position, size, rotation and flips.
 */
#include "platform/ui/RectTransform.h"

#include <cmath>

#include "platform/engine/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiCast.h"

namespace sluice {
namespace {
// Degrees per radian: multiply to get degrees, divide to get radians.
constexpr float kDeg = 180.0f / 3.14159265358979f;

// One pass over the components: the layout step of this object.
struct LayoutRole {
    const Canvas* canvas = nullptr;
    const RectTransform* rect = nullptr;
};
LayoutRole roleOf(const SceneObject& o) {
    LayoutRole r;
    for (auto& c : o.components()) {
        if (!r.canvas)
            if (auto* cv = ui_detail::as<Canvas>(c.get())) r.canvas = cv;
        if (!r.rect)
            if (auto* rt = ui_detail::as<RectTransform>(c.get())) r.rect = rt;
    }
    return r;
}
}  // namespace

SLUICE_DESCRIBE(RectTransform) {
    d.field("anchorMin", &RectTransform::anchorMin_);
    d.field("anchorMax", &RectTransform::anchorMax_);
    d.field("pivot", &RectTransform::pivot_);
    d.field("anchoredPosition", &RectTransform::anchoredPosition_);
    d.field("sizeDelta", &RectTransform::sizeDelta_);
}

Vec2 RectTransform::Frame::toScreen(Vec2 p) const {
    float cx = a * p.x + c * p.y + tx;
    float cy = b * p.x + d * p.y + ty;
    // Canvas y runs up and screen y down: at scale 1 on a 1920 px high screen, canvas y 100 lands
    // at 1820.
    return {cx * canvasScale, Input::kScreenHeight - cy * canvasScale};
}

Vec2 RectTransform::Frame::normalizedToScreen(Vec2 uv) const {
    Vec2 m = rectMin();
    return toScreen({m.x + uv.x * size.x, m.y + uv.y * size.y});
}

std::optional<Vec2> RectTransform::Frame::toLocal(Vec2 screen) const {
    float det = a * d - b * c;
    // A determinant near zero means the rect has collapsed to a line or a point and the matrix has
    // no inverse; contains() then reports a miss.
    if (std::fabs(det) < 1e-12f || canvasScale == 0) return std::nullopt;
    float qx = screen.x / canvasScale - tx;
    float qy = (Input::kScreenHeight - screen.y) / canvasScale - ty;
    return Vec2{(d * qx - c * qy) / det, (-b * qx + a * qy) / det};
}

bool RectTransform::Frame::contains(Vec2 screen) const {
    auto p = toLocal(screen);
    if (!p) return false;
    Vec2 m = rectMin();
    // Testing in local space keeps this a plain box test for rotated and scaled rects. Edges count
    // as inside, and a negative size contains nothing.
    return p->x >= m.x && p->x <= m.x + size.x && p->y >= m.y && p->y <= m.y + size.y;
}

ScreenRect RectTransform::Frame::screenRect() const {
    ScreenRect r;
    // The local axes on the screen, y up.
    Vec2 ex{a * canvasScale, b * canvasScale}, ey{c * canvasScale, d * canvasScale};
    float angle = std::atan2(ex.y, ex.x);
    if (a * d - b * c < 0) {
        // Mirrored: show it as a flip in x or in y, whichever needs the smaller turn.
        float mirroredX = std::atan2(-ex.y, -ex.x);
        // Scale (-1, 1) puts the x axis half a turn round, so mirroredX is 0 and flipX wins
        // without rotation. Scale (1, -1) leaves the angle at 0 and takes flipY.
        if (std::fabs(mirroredX) <= std::fabs(angle)) {
            r.flipX = true;
            angle = mirroredX;
        } else {
            r.flipY = true;
        }
    }
    r.rotation = angle * kDeg;
    r.w = ex.length() * size.x;
    r.h = ey.length() * size.y;
    r.pivot = toScreen({});
    // Steps back from the pivot to the left edge of the unrotated rect; a flip swaps the pivot's
    // fraction. With pivot.x 0.25 and width 100 that is 25 px, or 75 when flipped. The y line uses
    // 1 - pivot.y because the pivot counts from the bottom and the screen from the top.
    r.x = r.pivot.x - (r.flipX ? 1 - pivot.x : pivot.x) * r.w;
    r.y = r.pivot.y - (r.flipY ? pivot.y : 1 - pivot.y) * r.h;
    Vec2 m = rectMin();
    Vec2 M{m.x + size.x, m.y + size.y};
    // Top left, top right, bottom right, bottom left, named in the rect's own axes before any
    // rotation or flip.
    r.corners = {toScreen({m.x, M.y}), toScreen({M.x, M.y}), toScreen({M.x, m.y}), toScreen({m.x, m.y})};
    return r;
}

RectTransform::Frame RectTransform::Frame::child(Vec2 aMin, Vec2 aMax, Vec2 pv, Vec2 offset, Vec2 delta,
                                                 float rotation, Vec2 scale) const {
    Vec2 pm = rectMin();
    Vec2 lo{pm.x + aMin.x * size.x, pm.y + aMin.y * size.y};
    Vec2 hi{pm.x + aMax.x * size.x, pm.y + aMax.y * size.y};
    Frame f;
    // Equal anchors leave only delta. Anchors 0 and 1 in a parent 1000 wide with delta -40 give
    // 960.
    f.size = {hi.x - lo.x + delta.x, hi.y - lo.y + delta.y};
    f.pivot = pv;
    f.canvasScale = canvasScale;
    Vec2 at{lo.x + (hi.x - lo.x) * pv.x + offset.x, lo.y + (hi.y - lo.y) * pv.y + offset.y};
    // this * translate(at) * rotate * scale
    float co = 1, si = 0;
    if (rotation != 0) {
        float rad = rotation / kDeg;
        co = std::cos(rad);
        si = std::sin(rad);
    }
    float r00 = co * scale.x, r10 = si * scale.x, r01 = -si * scale.y, r11 = co * scale.y;
    // The new axes are the parent's matrix times rotation times scale, so the scale acts first,
    // along the child's own axes. Swapping the order would skew a rotated rect with uneven scale.
    f.a = a * r00 + c * r10;
    f.b = b * r00 + d * r10;
    f.c = a * r01 + c * r11;
    f.d = b * r01 + d * r11;
    // The offset goes through the parent's matrix as well, so a child moves along when its parent
    // turns or grows.
    f.tx = a * at.x + c * at.y + tx;
    f.ty = b * at.x + d * at.y + ty;
    return f;
}

RectTransform::Frame RectTransform::Frame::ofCanvas(const Canvas* canvas) {
    Frame f;
    f.canvasScale = canvas ? canvas->scaleFactor() : 1.0f;
    f.size = canvas ? canvas->size() : Vec2{Input::kScreenWidth, Input::kScreenHeight};
    f.pivot = {0, 0};
    return f;
}

RectTransform::Frame RectTransform::frame() const {
    const SceneObject& self = object();
    // A canvas on the object itself overrides its anchors and local transform: the frame is then
    // the whole screen.
    for (auto& c : self.components())
        if (auto* cv = ui_detail::as<Canvas>(c.get())) return Frame::ofCanvas(cv);
    Frame parent;
    bool found = false;
    for (const SceneObject* o = self.parent(); o && !found; o = o->parent()) {
        LayoutRole r = roleOf(*o);
        // The canvas is asked first, so an ancestor carrying both counts as a canvas. An ancestor
        // with neither is stepped over, and its position, rotation and scale have no effect.
        if (r.canvas) {
            parent = Frame::ofCanvas(r.canvas);
            found = true;
        } else if (r.rect) {
            parent = r.rect->frame();
            found = true;
        }
    }
    // Outside any canvas the rect is laid out in the default screen at scale 1.
    if (!found) parent = Frame::ofCanvas(nullptr);
    return parent.child(anchorMin_, anchorMax_, pivot_, anchoredPosition_ + self.localPosition(), sizeDelta_,
                        self.localRotation(), self.localScale());
}

std::optional<RectTransform::Frame> RectTransform::frameOf(const SceneObject& o) {
    LayoutRole r = roleOf(o);
    if (r.canvas) return Frame::ofCanvas(r.canvas);
    if (r.rect) return r.rect->frame();
    return std::nullopt;
}

}  // namespace sluice
