/*
 * Slides the box of a bar to one of two stops when the player taps that bar. The box and the stops
 * are found once, by their place in the scene tree. Each press is turned into a raycast and
 * ignored unless the hit lies under the same bar; then a stop is picked and a routine moves the
 * box over the following frames. While it runs, relocating stays true and further taps are
 * dropped.
 */
#include "ScriptsContainer/Slideable_Stick.h"

#include "ScriptsContainer/Audio_Controller.h"
#include "ScriptsContainer/Game_App_Controller.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"

using sluice::SceneObject;
using sluice::Vec2;
using sluice::Vec3;

SLUICE_DESCRIBE(Slideable_Stick) {
    d.field("boxArea", &Slideable_Stick::boxArea);
    d.field("leftNode", &Slideable_Stick::leftNode);
    d.field("rightNode", &Slideable_Stick::rightNode);
    d.field("centerNode", &Slideable_Stick::centerNode);
    d.field("relocating", &Slideable_Stick::relocating);
    d.field("checkPerpendicular", &Slideable_Stick::checkPerpendicular);
}

namespace {
constexpr float kSlideTime = 0.5f;

SceneObject* grandparent(const SceneObject* o) { return o && o->parent() ? o->parent()->parent() : nullptr; }
}  // namespace

// Needs this object to be a child of the box, and Trail to sit beside the box under the bar's
// root. Trail's children count by order: 0 is the centre, 1 the right stop, 2 the left, so
// reordering them changes the stops.
void Slideable_Stick::start() {
    relocating = false;
    boxArea.reset(object().parent());
    SceneObject* root = boxArea ? boxArea->parent() : nullptr;
    SceneObject* trail = root ? root->childByName("Trail") : nullptr;
    leftNode.reset(trail ? trail->child(2) : nullptr);
    rightNode.reset(trail ? trail->child(1) : nullptr);
    centerNode.reset(trail ? trail->child(0) : nullptr);
}

void Slideable_Stick::update() {
    if (auto* game = Game_App_Controller::instance; game && (game->missionFinished || game->missionSuccessful)) return;
    // A tap on a button is not a tap on the bar behind it.
    if (!sluice::Input::pressedThisFrame() || sluice::Input::pressTakenByUi()) return;

    auto* cam = sluice::Camera::main();
    auto* world = sluice::PhysicsWorld::find();
    if (!cam || !world) return;
    raycastHit = world->raycast(cam->screenToWorld(sluice::Input::position()), {0, 0}, 1, sluice::Layers::mask({"Ignore Raycast"}));
    if (!raycastHit.object) return;

    // Bars are told apart by the name of their root.
    SceneObject* touchedBar = grandparent(raycastHit.object);
    SceneObject* ownBar = grandparent(&object());
    if (!touchedBar || !ownBar || touchedBar->name() != ownBar->name()) return;
    if (relocating) return;
    if (!boxArea || !centerNode || !leftNode || !rightNode) return;

    Vec2 b = boxArea->localPosition();
    Vec2 c = centerNode->localPosition();
    // On x, a box at -1 with the centre at 0 goes to leftNode; at 0 or more it goes to rightNode.
    // On y the test is turned round: above the centre means leftNode.
    bool toLeft = checkPerpendicular ? b.x < c.x : b.y > c.y;
    SceneObject* target = toLeft ? leftNode.get() : rightNode.get();
    startRoutine(RelocateThis(boxArea, Vec3{b, boxArea->z()}, Vec3{target->localPosition(), target->z()}, kSlideTime));

    if (auto* audio = Audio_Controller::Instance) audio->PerformAudio(audio->_stick);
    if (ActionPerformedTutorialWork.hasSubscribers()) ActionPerformedTutorialWork.raise();
}

sluice::Routine Slideable_Stick::RelocateThis(sluice::Ref<SceneObject> thisTransform, Vec3 startPos, Vec3 endPos, float time) {
    relocating = true;
    float i = 0;
    float rate = 1 / time;
    do {
        i += sluice::Time::deltaTime() * rate;
        // At 0.5 seconds the rate is 2, so frames of 0.125 seconds add 0.25 each and the fourth
        // reaches the stop. The clamp keeps a long last frame from overshooting.
        float t = sluice::clamp01(i);
        // Only the plane moves: the box keeps its drawing depth.
        if (thisTransform) thisTransform->setLocalPosition(Vec2::lerp(startPos.xy(), endPos.xy(), t));
        co_await sluice::NextFrame{};
    } while (i < 1);
    relocating = false;
}
