/*
 * Turns a collider's points into Box2D shapes, refusing input that Box2D would assert on or
 * distort. circle(), polygon() and edges() each carry their points through toBody() into the
 * body's frame, test them there at their final size, and append to items once the tests are
 * passed. A refusal goes through fail() and adds nothing to items, while shapes accepted earlier
 * stay. object, bodyPos and bodyRot must be set before the first shape call. Chains are kept as
 * plain points until makeChain() builds the Box2D object.
 */
#include "platform/physics/ShapeBuild.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/SceneObject.h"

namespace sluice {
namespace {
constexpr float kPi = 3.14159265358979f;
// Box2D welds points closer than half its slop and asserts on what is left degenerate; stay clear.
constexpr float kMinGap = b2_linearSlop;

float cross(b2Vec2 a, b2Vec2 b) { return a.x * b.y - a.y * b.x; }
bool finite(b2Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}  // namespace

ShapeBuild::Item::Item() {
    // Box2D leaves unused polygon slots unset; zero them so copies are of known values.
    for (auto& v : polygon.m_vertices) v.SetZero();
    for (auto& n : polygon.m_normals) n.SetZero();
    polygon.m_centroid.SetZero();
    prev.SetZero();
    next.SetZero();
}

void ShapeBuild::Item::makeChain(b2ChainShape& out) const {
    // Box2D asserts that a chain is empty before it is created. For a loop, points leave out the
    // repeated first point, since CreateLoop adds the closing one itself; chainCount() counts it.
    out.Clear();
    if (loop) out.CreateLoop(points.data(), static_cast<int>(points.size()));
    else out.CreateChain(points.data(), static_cast<int>(points.size()), prev, next);
}

b2Vec2 ShapeBuild::toBody(Vec2 local) const {
    Vec2 w = object->localToWorld(local);
    Vec2 r = (w - bodyPos).rotated(-bodyRot);
    return {r.x, r.y};
}

void ShapeBuild::fail(const std::string& why) {
    if (error.empty()) error = what + ": " + why;
}

void ShapeBuild::circle(Vec2 localCentre, float radius) {
    Vec2 s = object->worldScale();
    float r = std::fabs(radius) * std::max(std::fabs(s.x), std::fabs(s.y));
    b2Vec2 c = toBody(localCentre);
    // Written as a negated >= so that a NaN radius is refused too; infinity passes that test and
    // is caught by the next.
    if (!(r >= kMinGap) || !std::isfinite(r) || !finite(c)) {
        fail("radius " + std::to_string(r) + " m at this scale is too small");
        return;
    }
    Item it;
    it.type = b2Shape::e_circle;
    it.circle.m_p = c;
    it.circle.m_radius = r;
    items.push_back(it);
}

void ShapeBuild::polygon(const std::vector<Vec2>& localPoints) {
    const int n = static_cast<int>(localPoints.size());
    if (n < 3) {
        fail("needs at least 3 points, has " + std::to_string(n));
        return;
    }
    // Must come before the copy below, which writes into an array of exactly this size.
    if (n > b2_maxPolygonVertices) {
        fail(std::to_string(n) + " points, at most " + std::to_string(b2_maxPolygonVertices));
        return;
    }
    b2Vec2 v[b2_maxPolygonVertices];
    for (int i = 0; i < n; ++i) {
        v[i] = toBody(localPoints[i]);
        if (!finite(v[i])) {
            fail("point " + std::to_string(i) + " is not a number");
            return;
        }
    }
    // Compares all pairs, not just neighbours, because Box2D welds close points wherever they
    // stand in the list.
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (b2Distance(v[i], v[j]) < kMinGap) {
                fail("points " + std::to_string(i) + " and " + std::to_string(j) + " lie closer than 5 mm at this scale");
                return;
            }
    // Convex: every turn the same way, and once round (a star turns the same way but twice).
    float area = 0, turning = 0;
    int sign = 0;
    for (int i = 0; i < n; ++i) {
        b2Vec2 a = v[i], b = v[(i + 1) % n], c = v[(i + 2) % n];
        area += cross(a, b);
        b2Vec2 e1 = b - a, e2 = c - b;
        float cr = cross(e1, e2);
        // Points in a straight line give a cross product near zero and have no say in the winding.
        // The limit grows with both edge lengths, so it tests the angle and not the size.
        if (std::fabs(cr) > 1e-9f * e1.Length() * e2.Length()) {
            int sg = cr > 0 ? 1 : -1;
            if (sign != 0 && sg != sign) sign = 2;
            else if (sign == 0) sign = sg;
        }
        // Adds the signed turn at this corner. A square gives 4 x 90 = 360 degrees; a five-pointed
        // star gives 5 x 144 = 720 and is refused below.
        turning += std::atan2(cr, b2Dot(e1, e2));
    }
    if (sign == 2 || std::fabs(std::fabs(turning) - 2 * kPi) > 0.01f) {
        fail("the points do not make a convex shape; split it into convex pieces");
        return;
    }
    if (std::fabs(area) * 0.5f < kMinGap * kMinGap) {
        fail("the shape is too thin at this scale");
        return;
    }
    Item it;
    it.type = b2Shape::e_polygon;
    it.polygon.Set(v, n);
    items.push_back(it);
}

void ShapeBuild::edges(const std::vector<Vec2>& localPoints) {
    std::vector<b2Vec2> p;
    for (std::size_t i = 0; i < localPoints.size(); ++i) {
        b2Vec2 v = toBody(localPoints[i]);
        if (!finite(v)) {
            fail("point " + std::to_string(i) + " is not a number");
            return;
        }
        // Measured from the last point kept, so short steps add up: with points at 0, 3 and 6 mm
        // the second is dropped and the third stays.
        if (!p.empty() && b2Distance(p.back(), v) < kMinGap) continue;  // too short: joined to the next one
        p.push_back(v);
    }
    // At least 4 points, so that 3 remain once the repeated end is taken off.
    bool loop = p.size() >= 4 && b2Distance(p.front(), p.back()) < kMinGap * 2;
    if (loop) p.pop_back();
    if (p.size() < 2) {
        fail(localPoints.size() < 2 ? "needs at least 2 points, has " + std::to_string(localPoints.size())
                                    : "its points lie within 5 mm of each other at this scale");
        return;
    }
    for (int side = 0; side < 2; ++side) {
        Item it;
        it.type = b2Shape::e_chain;
        it.points = p;
        if (side == 1) std::reverse(it.points.begin(), it.points.end());
        it.loop = loop;
        // Ghosts folded back onto the line: the end points are round caps of this chain alone.
        it.prev = it.points[1];
        // With two points A and B, prev is B and next is A. A loop ignores both.
        it.next = it.points[it.points.size() - 2];
        items.push_back(std::move(it));
    }
}

}  // namespace sluice
