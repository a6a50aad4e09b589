#include "ScriptsContainer/Hanging_Thread.h"

#include "platform/engine/Input.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"

SLUICE_DESCRIBE(Hanging_Thread) {}

void Hanging_Thread::update() {
    // A tap on a button is not a cut of the rope behind it.
    if (!sluice::Input::pressedThisFrame() || sluice::Input::pressTakenByUi()) return;
    auto* cam = sluice::Camera::main();
    auto* world = sluice::PhysicsWorld::find();
    if (!cam || !world) return;
    hit = world->raycast(cam->screenToWorld(sluice::Input::position()), {0, 0}, 1, sluice::Layers::mask({"Rope"}));
    if (!hit.object) return;
    // Ropes are told apart by name: one touch cuts every rope whose pieces bear it.
    if (hit.object->name() != object().name()) return;
    if (ActionPerformedTutorialWork.hasSubscribers()) ActionPerformedTutorialWork.raise();
    if (sluice::SceneObject* rope = object().parent()) rope->destroy();
}
