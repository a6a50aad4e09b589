#pragma once
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "platform/engine/Math.h"

namespace sluice {

class SceneObject;

/// The shapes of one collider in its body's frame, made from points in the collider object's
/// local space (so its world scale and its place below the body count). Refuses, with a reason,
/// what Box2D cannot take: too small, more than 8 points, not convex.
struct ShapeBuild {
    struct Item {
        Item();
        b2Shape::Type type = b2Shape::e_circle;
        b2CircleShape circle;
        b2PolygonShape polygon;
        // A chain (b2ChainShape owns its points and must not be copied, so it is made from these).
        std::vector<b2Vec2> points;
        bool loop = false;
        b2Vec2 prev, next;  // ghost points past the ends, for a smooth ride over the joints
        /// Makes the chain into `out` (cleared first).
        void makeChain(b2ChainShape& out) const;
        /// Points the made chain holds.
        int chainCount() const { return static_cast<int>(points.size()) + (loop ? 1 : 0); }
    };

    const SceneObject* object = nullptr;
    Vec2 bodyPos;
    float bodyRot = 0;  ///< degrees
    std::string what;   ///< "BoxCollider on Level/Floor", for messages

    std::vector<Item> items;
    std::string error;  ///< the first refusal, empty when all went in

    /// A point of the object's local space in the body's frame.
    b2Vec2 toBody(Vec2 local) const;
    /// The radius scaled by the larger of the object's world scale factors.
    void circle(Vec2 localCentre, float radius);
    /// A convex polygon of 3 to 8 points, either winding.
    void polygon(const std::vector<Vec2>& localPoints);
    /// A line through the points, solid from both sides: two one-sided chains back to back, which
    /// roll things smoothly over the joints (lone two-sided segments catch on them). A line whose
    /// ends meet is a loop. Segments shorter than Box2D's slop are left out.
    void edges(const std::vector<Vec2>& localPoints);
    void fail(const std::string& why);
};

}  // namespace sluice
