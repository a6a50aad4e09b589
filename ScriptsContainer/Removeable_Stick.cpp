#include "ScriptsContainer/Removeable_Stick.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ScriptsContainer/Audio_Controller.h"
#include "ScriptsContainer/Game_App_Controller.h"
#include "ScriptsContainer/HapticScripts/Haptic_Controller.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"

using sluice::Input;
using sluice::SceneObject;
using sluice::Time;
using sluice::Vec2;
using sluice::Vec3;

SLUICE_DESCRIBE(Removeable_Stick) {
    d.field("end", &Removeable_Stick::end);
    d.field("start", &Removeable_Stick::start);
    d.field("boundaryEdge", &Removeable_Stick::boundaryEdge);
    d.field("sensitivity", &Removeable_Stick::sensitivity);
    d.field("startPos", &Removeable_Stick::startPos);
    d.field("startTime", &Removeable_Stick::startTime);
    d.field("waypoints", &Removeable_Stick::waypoints);
    d.field("current", &Removeable_Stick::current);
    d.field("WPradius", &Removeable_Stick::WPradius);
    d.field("isShake", &Removeable_Stick::isShake);
    d.field("isMoving", &Removeable_Stick::isMoving);
    d.op("GetFollowNodes", &Removeable_Stick::GetFollowNodes);
    d.op("Relocating", &Removeable_Stick::Relocating);
}

namespace {

constexpr float kTravelLength = 10;
constexpr float kEdgeProbe = 0.2f;
constexpr float kRecoil = 0.18f;
constexpr float kKnockRate = 10;

Vec2 unitOf(Vec2 v) {
    float len = v.length();
    return len > 0.00001f ? v / len : Vec2{};
}

Vec2 worldOf(const sluice::Ref<SceneObject>& o) { return o ? o->position() : Vec2{}; }

/// A pin built pulled right and turned by a quarter or half turn keeps a crumb of the other
/// axis from the turn's rounding. Only the signs of the axis decide which swipes move it, so a
/// component this small against the axis counts as none.
constexpr float kAxisCrumb = 1e-4f;

/// Unit vector from `from` to `to` with the crumbs of a turn taken out.
Vec2 axisUnit(Vec2 from, Vec2 to) {
    Vec2 d = to - from;
    float len = d.length();
    if (std::fabs(d.x) < kAxisCrumb * len) d.x = 0;
    if (std::fabs(d.y) < kAxisCrumb * len) d.y = 0;
    return unitOf(d);
}

/// `length` along the axis u, built from its angle the way the pins always have: only the signs
/// of u pick the quadrant, so this is length × u for any axis that is not degenerate.
Vec2 alongAxis(Vec2 u, float length) {
    if (u.x == 0 && u.y == 0) return {};
    float a = u.x != 0 ? std::atan(u.y / u.x) : (u.y >= 0 ? 1.5707963f : -1.5707963f);
    return {length * (u.x >= 0 ? std::cos(a) : -std::cos(a)),
            length * (u.y >= 0 ? std::sin(std::fabs(a)) : -std::sin(std::fabs(a)))};
}

Vec3 moveTowards(Vec3 from, Vec3 to, float maxStep) {
    float dx = to.x - from.x, dy = to.y - from.y, dz = to.z - from.z;
    float dist = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (dist <= maxStep || dist == 0) return to;
    float k = maxStep / dist;
    return {from.x + dx * k, from.y + dy * k, from.z + dz * k};
}

float distance(Vec3 a, Vec3 b) {
    float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

const char* trueFalse(bool b) { return b ? "True" : "False"; }

/// The pointer in screen widths, y up (a swipe up the screen has d.y > 0).
Vec2 pointerInWidths() {
    Vec2 p = Input::position();
    return {p.x / Input::screenWidth(), (Input::screenHeight() - p.y) / Input::screenWidth()};
}

/// A swipe's travel in screen widths, y up. Taken in pixels first and divided after, so a
/// swipe as far across as it is up stays exactly diagonal whatever its start.
Vec2 swipeInWidths(Vec2 fromPx, Vec2 toPx) {
    return {(toPx.x - fromPx.x) / Input::screenWidth(), (fromPx.y - toPx.y) / Input::screenWidth()};
}

}  // namespace

void Removeable_Stick::awake() {
    SceneObject* trail = object().childByName("Trail");
    SceneObject* kase = object().childByName("Case");
    end.reset(trail ? trail->childByName("End") : nullptr);
    start.reset(trail ? trail->childByName("Start") : nullptr);
    boundaryEdge.reset(kase ? kase->childByName("HandleEndEdge") : nullptr);
    GetFollowNodes();
    isMoving = false;
    isShake = false;
    ClearDragFlags();
}

void Removeable_Stick::GetFollowNodes() {
    Vec2 p = object().position();
    float z = object().z();
    Vec2 u = axisUnit(worldOf(start), worldOf(end));
    Vec2 out = alongAxis(u, kTravelLength);
    waypoints = {Vec3{p, z}, Vec3{p.x + out.x, p.y + out.y, z}};
}

void Removeable_Stick::ClearDragFlags() { dragRight = dragLeft = dragUp = dragDown = false; }

void Removeable_Stick::SetHit(const sluice::RaycastHit& h) {
    hit = h;
    hitObject_.reset(h.hit ? h.object : nullptr);
}

void Removeable_Stick::EmptyHit() { SetHit({}); }

bool Removeable_Stick::HitNamesThis() const {
    SceneObject* o = hitObject();
    return o && o->name() == object().name();
}

void Removeable_Stick::Move() {
    isMoving = true;
    Relocating();
}

void Removeable_Stick::update() {
    if (auto* game = Game_App_Controller::instance; game && (game->missionFinished || game->missionSuccessful)) return;

    // Once out of its seat a pin goes on to its park whatever is touched meanwhile: halted
    // half out, it would hold back what it was pulled to let go.
    bool travelling = isMoving && sensitivity > 0;
    if (travelling) Relocating();

    if (Input::pressedThisFrame()) {
        sluice::RaycastHit found;
        // A press on a button is not a grab of the pin behind it.
        if (!Input::pressTakenByUi()) {
            auto* cam = sluice::Camera::main();
            auto* world = sluice::PhysicsWorld::find();
            if (cam && world) found = world->raycast(cam->screenToWorld(Input::position()), {0, 0}, 1, sluice::Layers::mask({"Drag"}));
        }
        SetHit(found);
        startPos = pointerInWidths();
        startPixels_ = Input::position();
        startTime = Time::time();
        // Each gesture starts with no direction: what an earlier one left cannot move this one.
        ClearDragFlags();
        return;
    }

    bool released = Input::releasedThisFrame();
    if (released) {
        // A swipe counts only for the pin it began on; begun on anything else, it is forgotten.
        if (!HitNamesThis() || Time::time() - startTime > Drag_Max_Time) {
            EmptyHit();
            return;
        }
        Vec2 d = swipeInWidths(startPixels_, Input::position());
        if (d.length() < Drag_Min_Distance) {
            EmptyHit();
            return;
        }
        // Both axes are in screen widths, so a swipe up is as easy as one across.
        if (std::fabs(d.x) > std::fabs(d.y)) {
            if (d.x > 0) {
                dragRight = true;
                sluice::Log::write("Swipe Right");
            } else {
                dragLeft = true;
                sluice::Log::write("Swipe Left");
            }
        } else {
            if (d.y > 0) {
                dragUp = true;
                sluice::Log::write("Swipe Up");
            } else {
                dragDown = true;
                sluice::Log::write("Swipe Down");
            }
        }
    }

    SceneObject* touched = hitObject();
    if (!touched) return;

    sluice::Log::write("hit : " + touched->name() + " , gon : " + object().name() + " , up down left right : " +
                       trueFalse(dragUp) + " " + trueFalse(dragDown) + " " + trueFalse(dragLeft) + " " + trueFalse(dragRight));

    if (touched->name() != object().name()) {
        // Something else was touched: this pin has no part in the gesture.
        ClearDragFlags();
        EmptyHit();
        return;
    }

    // Held on this pin: it waits for the release, which is when the swipe is known.
    if (!released) return;
    if (Haptic_Controller::Instance) Haptic_Controller::Instance->MediumHaptic();
    if (auto* audio = Audio_Controller::Instance) audio->PerformAudio(audio->_bigKnife);
    // A swipe on a pin already on its way changes nothing (and does not make it step twice).
    if (!travelling) ActOnSwipe();
    // The gesture is spent: nothing of it acts on a later one.
    EmptyHit();
}

void Removeable_Stick::ActOnSwipe() {
    if (!isMoving) {
        Vec2 edge = worldOf(boundaryEdge);
        Vec2 ahead = unitOf(worldOf(end) - edge);
        sluice::RaycastHit found;
        if (auto* world = sluice::PhysicsWorld::find()) found = world->raycast(edge, ahead, kEdgeProbe, sluice::Layers::mask({"Drag"}));
        _hitEdge = found;
        hitEdgeObject_.reset(found.hit ? found.object : nullptr);
    }
    if (SceneObject* blocker = hitEdgeObject()) sluice::Log::write("HIT EDGE " + blocker->name());

    auto knock = [this] { startRoutine(Vibrating(sluice::Ref<SceneObject>(&object()))); };
    auto w = [this] { return axisUnit(worldOf(end), worldOf(start)); };
    auto blocked = [this] { return hitEdgeObject() != nullptr; };

    // Pull direction points left.
    if (w().x > 0 && dragLeft && HitNamesThis() && !blocked()) {
        Move();
    } else if ((w().x > 0 && dragRight && HitNamesThis() && !blocked()) || (blocked() && !isShake && dragLeft)) {
        knock();
        return;
    }
    // Points right.
    if (w().x < 0 && dragRight && HitNamesThis() && !blocked()) {
        Move();
    } else if ((w().x < 0 && dragLeft && HitNamesThis() && !blocked()) || (blocked() && !isShake && dragRight)) {
        knock();
        return;
    }
    // Points up.
    if (w().y < 0 && dragUp && HitNamesThis() && !blocked()) {
        Move();
    } else if ((w().y < 0 && dragDown && HitNamesThis() && !blocked()) || (blocked() && !isShake && dragUp)) {
        knock();
        return;
    }
    // Points down.
    if (w().y > 0 && dragDown && HitNamesThis() && !blocked()) {
        Move();
        return;
    } else if ((w().y > 0 && dragUp && HitNamesThis() && !blocked()) || (blocked() && !isShake && dragDown)) {
        knock();
        return;
    }
}

void Removeable_Stick::Relocating() {
    if (waypoints.size() < 2) return;
    Vec3 here{object().position(), object().z()};
    if (distance(here, waypoints[current]) < WPradius) {
        current += 1;
        if (current >= static_cast<int>(waypoints.size())) {
            current = 0;
            sensitivity = 0;
            ClearDragFlags();
        }
    }
    Vec3 next = moveTowards(here, waypoints[current], sensitivity * Time::deltaTime());
    object().setPosition(next.xy());
    object().setZ(next.z);
    if (ActionPerformedTutorialWork.hasSubscribers()) ActionPerformedTutorialWork.raise();
}

sluice::Routine Removeable_Stick::Vibrating(sluice::Ref<SceneObject> thisTransform) {
    EmptyHit();
    Vec2 u = axisUnit(worldOf(start), worldOf(end));
    isShake = true;
    Vec2 rest = thisTransform ? thisTransform->position() : Vec2{};
    Vec2 recoil = rest - alongAxis(u, kRecoil);

    // Out against the pull direction, then back, each over a tenth of a second. In world
    // space like the travel, so a pin under a moved parent knocks in place too.
    float i = 0;
    do {
        i += Time::deltaTime() * kKnockRate;
        if (thisTransform) thisTransform->setPosition(Vec2::lerp(rest, recoil, sluice::clamp01(i)));
        co_await sluice::NextFrame{};
    } while (i < 1);
    i = 0;
    do {
        i += Time::deltaTime() * kKnockRate;
        if (thisTransform) thisTransform->setPosition(Vec2::lerp(recoil, rest, sluice::clamp01(i)));
        co_await sluice::NextFrame{};
    } while (i < 1);

    ClearDragFlags();
    isShake = false;
}
