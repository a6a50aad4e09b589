/*
 * Reads facts off the running mission by walking its object tree and looking at components, tags
 * and colliders. Most queries start at the mission root and give an empty result when no mission
 * is loaded; the two about moving bodies cover the whole active scene instead. Nothing is cached,
 * so each call describes the moment it is made. A list from pieces() can be passed on to
 * nearestPiece, and its entries to actionJson, to match or write replay touches.
 */
#include "app/LevelProbe.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <set>

#include "ScriptsContainer/Hanging_Thread.h"
#include "ScriptsContainer/Liquid_Instantiator.h"
#include "ScriptsContainer/Mission_Controller.h"
#include "ScriptsContainer/Mission_Instantiation.h"
#include "ScriptsContainer/Removeable_Stick.h"
#include "ScriptsContainer/Slideable_Stick.h"
#include "platform/engine/Application.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/Rigidbody.h"

using sluice::SceneObject;
using sluice::Vec2;

namespace {

// Visits the parent before its children, in child order, which gives pieces() its order. The
// callback must not add or remove children, as the loop is iterating over them.
void walk(SceneObject& o, const std::function<void(SceneObject&)>& f) {
    f(o);
    for (auto& ch : o.children()) walk(*ch, f);
}

// The piece an object belongs to: its ancestor directly under the level root.
SceneObject* pieceOf(SceneObject& o, SceneObject* root) {
    // Climbs until the parent is the root. A pin nested two levels down thus reports the name of
    // the top object that holds it; an object outside the root ends at its own topmost ancestor.
    SceneObject* p = &o;
    while (p->parent() && p->parent() != root) p = p->parent();
    return p;
}

struct Box {
    float bottom, top;
};

// The vertical extent of the object's own colliders; a small box round it without any.
Box extent(SceneObject& o) {
    // Starts inverted, so the first collider found replaces both ends.
    Box b{1e9f, -1e9f};
    bool any = false;
    for (auto* box : o.getComponents<sluice::BoxCollider>()) {
        Vec2 h = box->size() * 0.5f, c = box->offset();
        // All four corners are transformed because the object may be rotated, and then any of them
        // can be the lowest or highest.
        for (Vec2 corner : {Vec2{c.x - h.x, c.y - h.y}, Vec2{c.x + h.x, c.y - h.y}, Vec2{c.x - h.x, c.y + h.y},
                            Vec2{c.x + h.x, c.y + h.y}}) {
            float y = o.localToWorld(corner).y;
            b.bottom = std::min(b.bottom, y);
            b.top = std::max(b.top, y);
        }
        any = true;
    }
    for (auto* circle : o.getComponents<sluice::CircleCollider>()) {
        Vec2 s = o.worldScale();
        // Under uneven scaling the larger axis sets the radius: radius 0.5 at scale (1, 2) counts
        // as 1.
        float r = circle->radius() * std::max(std::fabs(s.x), std::fabs(s.y));
        float y = o.localToWorld(circle->offset()).y;
        b.bottom = std::min(b.bottom, y - r);
        b.top = std::max(b.top, y + r);
        any = true;
    }
    if (!any) b = {o.position().y - 0.4f, o.position().y + 0.4f};
    return b;
}

// Returns null for a tag not in the table, which callers use as a yes or no test too.
const char* contentOfTag(const std::string& tag) {
    static const std::pair<const char*, const char*> kinds[] = {
        {"Goblin", "goblin"}, {"Princess", "princess"}, {"Coin", "coin"},     {"Chest", "chest"},
        {"Sword", "sword"},   {"Saw", "saw"},           {"Weight", "weight"}, {"Rock", "rock"},
        {"ToxicCloud", "fog"}, {"WayPoint", "waypoint"}};
    for (auto& [t, k] : kinds)
        if (tag == t) return k;
    return nullptr;
}

// Decides what stretches the span. Walls tagged "Ground" do not count by that tag, so the chamber
// itself does not fill the height.
bool counted(SceneObject& o) {
    return o.tag() == "Hero" || contentOfTag(o.tag()) || o.getComponent<Removeable_Stick>() ||
           o.getComponent<Slideable_Stick>() || o.getComponent<Hanging_Thread>() ||
           o.getComponent<Liquid_Instantiator>() || o.getComponent<Mission_Instantiation>();
}

std::string fmt(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

}  // namespace

SceneObject* LevelProbe::missionRoot() {
    auto* missions = Mission_Controller::_instance;
    return missions ? missions->onGoingMission.get() : nullptr;
}

const char* LevelProbe::kindName(Kind k) {
    switch (k) {
        case Kind::Pin: return "pin";
        case Kind::Bar: return "bar";
        case Kind::Rope: return "rope";
    }
    return "?";
}

std::vector<LevelProbe::Piece> LevelProbe::pieces() {
    std::vector<Piece> out;
    SceneObject* root = missionRoot();
    if (!root) return out;
    walk(*root, [&](SceneObject& o) {
        if (&o == root) return;
        if (auto* pin = o.getComponent<Removeable_Stick>()) {
            // The pull runs from `start` to `end`; a pin lacking either one is taken to point
            // right.
            Vec2 d = pin->end && pin->start ? pin->end->position() - pin->start->position() : Vec2{1, 0};
            float len = std::sqrt(d.x * d.x + d.y * d.y);
            // Ends that coincide give a zero pull instead of a division by zero.
            out.push_back({Kind::Pin, pieceOf(o, root)->name(), o.position(), len > 1e-5f ? d * (1 / len) : Vec2{}});
        } else if (o.getComponent<Slideable_Stick>()) {
            out.push_back({Kind::Bar, pieceOf(o, root)->name(), o.position(), {}});
        } else if (o.getComponent<Hanging_Thread>()) {
            out.push_back({Kind::Rope, pieceOf(o, root)->name(), o.position(), {}});
        }
    });
    return out;
}

std::vector<std::string> LevelProbe::contents() {
    // The set drops duplicates and sorts, so the list does not depend on the order of the tree.
    std::set<std::string> kinds;
    if (SceneObject* root = missionRoot()) {
        walk(*root, [&](SceneObject& o) {
            if (const char* k = contentOfTag(o.tag())) kinds.insert(k);
            if (auto* pool = o.getComponent<Liquid_Instantiator>()) kinds.insert(pool->lava ? "lava" : "water");
            if (o.getComponent<Mission_Instantiation>()) kinds.insert("heap");
        });
    }
    return {kinds.begin(), kinds.end()};
}

std::optional<std::pair<float, float>> LevelProbe::span() {
    SceneObject* root = missionRoot();
    if (!root) return std::nullopt;
    float lo = 1e9f, hi = -1e9f;
    walk(*root, [&](SceneObject& o) {
        if (&o == root || !counted(o)) return;
        Box b = extent(o);
        lo = std::min(lo, b.bottom);
        hi = std::max(hi, b.top);
    });
    // Still inverted means nothing was counted.
    if (lo > hi) return std::nullopt;
    // Parts beyond the playfield are cut off: an extent from -8.2 to 3 is reported as -7 to 3.
    return std::pair{std::clamp(lo, kFieldBottom, kFieldTop), std::clamp(hi, kFieldBottom, kFieldTop)};
}

std::vector<std::string> LevelProbe::floatingPins() {
    std::vector<std::string> out;
    SceneObject* root = missionRoot();
    if (!root) return out;
    // Walls are gathered in a walk of their own, since a pin may come before the wall it rests in.
    std::vector<sluice::BoxCollider*> walls;
    walk(*root, [&](SceneObject& o) {
        if (o.tag() == "Ground")
            for (auto* box : o.getComponents<sluice::BoxCollider>()) walls.push_back(box);
    });
    walk(*root, [&](SceneObject& o) {
        auto* pin = o.getComponent<Removeable_Stick>();
        if (!pin || !pin->isMoving) return;
        Vec2 p = o.position();
        // A pin exactly on the border already counts as beyond the chamber.
        bool beyond = std::fabs(p.x) >= kFieldHalfWidth || p.y >= kFieldTop || p.y <= kFieldBottom;
        bool inWall = std::any_of(walls.begin(), walls.end(), [&](auto* w) { return w->overlapPoint(p); });
        // Only the pin's own position is tested, not its length.
        if (!beyond && !inWall) out.push_back(pieceOf(o, root)->name() + " (" + fmt(p.x) + ", " + fmt(p.y) + ")");
    });
    return out;
}

float LevelProbe::fastestBody() {
    float fastest = 0;
    auto* scene = sluice::Application::current().scenes().activeScene();
    if (!scene) return fastest;
    // Starts at the scene roots, so bodies outside the mission object are included.
    for (auto& r : scene->roots())
        walk(*r, [&](SceneObject& o) {
            auto* body = o.getComponent<sluice::Rigidbody>();
            if (body && body->bodyType() == sluice::Rigidbody::BodyType::Dynamic && o.activeInHierarchy())
                fastest = std::max(fastest, body->velocity().length());
        });
    return fastest;
}

std::vector<std::string> LevelProbe::bodiesOffScreen() {
    std::vector<std::string> out;
    auto* scene = sluice::Application::current().scenes().activeScene();
    if (!scene) return out;
    for (auto& r : scene->roots())
        walk(*r, [&](SceneObject& o) {
            auto* body = o.getComponent<sluice::Rigidbody>();
            if (!body || body->bodyType() != sluice::Rigidbody::BodyType::Dynamic) return;
            // Inactive bodies and those already marked for destruction are no longer in play.
            if (!o.activeInHierarchy() || o.destroyPending()) return;
            Vec2 p = o.position();
            // Tests the body's centre against a view centred on the world origin, so one that only
            // pokes over the edge is not listed.
            if (std::fabs(p.x) > kViewHalfWidth || std::fabs(p.y) > kViewHalfHeight) out.push_back(o.name());
        });
    return out;
}

std::string LevelProbe::actionJson(const Piece& p, float at) {
    std::string t = fmt(at);
    if (p.kind != Kind::Pin)
        return "{\"at\": " + t + ", \"tap\": {\"world\": [" + fmt(p.at.x) + ", " + fmt(p.at.y) + "]}}";
    // The pull is a unit vector, so the swipe is 1.5 units long and crosses the pin's middle. A
    // pin at (2, 1) pulled right gives (1.50, 1.00) to (3.00, 1.00).
    Vec2 from = p.at - p.pull * 0.5f, to = p.at + p.pull * 1.0f;
    return "{\"at\": " + t + ", \"swipe\": {\"from\": {\"world\": [" + fmt(from.x) + ", " + fmt(from.y) +
           "]}, \"to\": {\"world\": [" + fmt(to.x) + ", " + fmt(to.y) + "]}, \"duration\": 0.2}}";
}

int LevelProbe::nearestPiece(const std::vector<Piece>& pieces, Vec2 point) {
    int best = -1;
    // Compares squared distances, so no root is needed. The test is strict: a piece exactly 1.5
    // away does not match, equal distances keep the earlier piece, and -1 means none was near
    // enough.
    float bestD = 1.5f * 1.5f;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        Vec2 d = pieces[i].at - point;
        float dd = d.x * d.x + d.y * d.y;
        if (dd < bestD) {
            bestD = dd;
            best = static_cast<int>(i);
        }
    }
    return best;
}
