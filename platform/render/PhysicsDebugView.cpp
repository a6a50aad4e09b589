/*
 * Walks the loaded scenes from their roots down and outlines the enabled colliders found on active
 * objects. A shape goes from local space through the object's pose and then the view into pixels,
 * is gathered in one point list that is reused from collider to collider, and reaches the painter
 * as a polyline. The scene is read and not changed.
 */
#include "platform/render/PhysicsDebugView.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/SceneManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/EdgeCollider.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/DrawPose.h"
#include "platform/render/Painter.h"
#include "platform/render/WorldPainter.h"

namespace sluice {
namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kWidth = 3;

Color colourOf(const Collider& c) {
    // The trigger test comes first, so a trigger on a sleeping body stays yellow. A collider
    // without a body counts as fixed.
    if (c.isTrigger()) return Color::rgb(255, 220, 40, 230);
    const Rigidbody* body = c.attachedRigidbody();
    if (!body || body->bodyType() == Rigidbody::BodyType::Static) return Color::rgb(90, 150, 255, 230);
    if (body->isSleeping()) return Color::rgb(40, 130, 60, 230);
    return Color::rgb(90, 255, 120, 230);
}
}  // namespace

void PhysicsDebugView::draw(const SceneManager& scenes, const WorldView& view) {
    for (Scene* s : scenes.loadedScenes())
        for (auto& root : s->roots()) visit(*root, view);
}

void PhysicsDebugView::visit(const SceneObject& o, const WorldView& view) {
    // Returning here leaves out the whole branch below, so the children of an inactive object are
    // not drawn either.
    if (!o.activeSelf()) return;
    DrawPose pose(o);
    auto screen = [&](Vec2 local) { return view.toScreen(pose.localToWorld(local)); };
    for (auto& comp : o.components()) {
        auto* c = dynamic_cast<const Collider*>(comp.get());
        if (!c || !c->enabled()) continue;
        Color colour = colourOf(*c);
        points_.clear();
        bool closed = true;
        if (auto* circle = dynamic_cast<const CircleCollider*>(c)) {
            // The larger scale axis sets the radius, its sign ignored: radius 1 at scale (2, -3)
            // is 3 units.
            Vec2 s = o.worldScale();
            float r = circle->radius() * std::max(std::fabs(s.x), std::fabs(s.y)) * view.pixelsPerUnit;
            Vec2 centre = screen(circle->offset());
            // One corner for two pixels of radius, within limits: r = 60 gives 30, below 26 px it
            // stays at 12 and from 96 px at 48.
            int n = std::clamp(static_cast<int>(r * 0.5f), 12, 48);
            for (int i = 0; i < n; ++i) {
                float a = 2 * kPi * i / n;
                points_.push_back(centre + Vec2{std::cos(a), std::sin(a)} * r);
            }
            // A spoke to show the turn: the local x axis.
            Vec2 spoke = screen(circle->offset() + Vec2{1, 0}) - centre;
            painter_.line(centre, centre + spoke.normalized() * r, kWidth, colour);
        } else if (auto* box = dynamic_cast<const BoxCollider*>(c)) {
            Vec2 h = box->size() * 0.5f, m = box->offset();
            points_ = {screen(m + Vec2{-h.x, -h.y}), screen(m + Vec2{h.x, -h.y}), screen(m + Vec2{h.x, h.y}), screen(m + Vec2{-h.x, h.y})};
        } else if (auto* poly = dynamic_cast<const PolygonCollider*>(c)) {
            for (Vec2 p : poly->points()) points_.push_back(screen(poly->offset() + p));
        } else if (auto* edge = dynamic_cast<const EdgeCollider*>(c)) {
            for (Vec2 p : edge->points()) points_.push_back(screen(edge->offset() + p));
            closed = false;
        }
        painter_.polyline(points_.data(), static_cast<int>(points_.size()), closed, kWidth, colour);
    }
    for (auto& ch : o.children()) visit(*ch, view);
}

}  // namespace sluice
