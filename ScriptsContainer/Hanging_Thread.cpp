/*
 * Watches for a touch on a rope and cuts it. Each piece tests every new press for itself with a
 * physics query on the rope layer, and acts when the object found bears its own name. The cut
 * raises the tutorial event, plays the snap, leaves loose sprites behind and then destroys the
 * parent with the pieces under it.
 */
#include "ScriptsContainer/Hanging_Thread.h"

#include <algorithm>
#include <memory>

#include "ScriptsContainer/Audio_Controller.h"
#include "platform/engine/Input.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/SpriteRenderer.h"

using sluice::SceneObject;
using sluice::Vec2;

SLUICE_DESCRIBE(Hanging_Thread) {}

namespace {
// The two ends of a cut rope fall away and fade: a sight of the cut, not a thing in play (they
// touch nothing).
constexpr float kPieceLife = 0.8f;
constexpr float kShortestPiece = 0.05f;
}  // namespace

void Hanging_Thread::DropCutPieces(Vec2 cutAt) {
    auto* art = getComponent<sluice::SpriteRenderer>();
    sluice::Scene* scene = object().scene();
    if (!art || !scene) return;
    Vec2 centre = object().position();
    float turn = object().rotation();
    Vec2 along = Vec2{0, 1}.rotated(turn);
    float half = art->size().y * object().worldScale().y / 2;
    // Projects the touch onto the length of the piece, measured from its centre. For a piece 2
    // units long touched 0.3 above the centre, the parts run from 0.3 to 1 and from -1 to 0.3. A
    // touch beyond an end is clamped to it, so one part has no length and is skipped below.
    float cut = std::clamp(Vec2::dot(cutAt - centre, along), -half, half);
    struct Piece {
        float from, to, spin;
    };
    for (const Piece& p : {Piece{cut, half, 70}, Piece{-half, cut, -110}}) {
        if (p.to - p.from < kShortestPiece) continue;
        auto piece = std::make_unique<SceneObject>("Cut Rope");
        piece->setLocalPosition(centre + along * ((p.from + p.to) / 2));
        piece->setLocalRotation(turn);
        auto* look = piece->addComponent<sluice::SpriteRenderer>();
        look->setSprite(art->sprite());
        look->setColor(art->color());
        look->setSortingOrder(art->sortingOrder());
        look->setDrawMode(art->drawMode());
        look->setSize({art->size().x, p.to - p.from});
        auto* body = piece->addComponent<sluice::Rigidbody>();
        // The scene takes ownership here and the part becomes a root, so it outlives the rope
        // destroyed right after. The raw pointers look and body stay usable because the object
        // itself has not moved.
        SceneObject* dropped = scene->addRoot(std::move(piece));
        dropped->wakeTree();
        body->setAngularVelocity(p.spin);
        sluice::Tweens::to(*look, [look] { return look->color(); }, [look](sluice::Color c) { look->setColor(c); },
                           sluice::Color{art->color().r, art->color().g, art->color().b, 0}, kPieceLife);
        // The delay equals the fade time, so the part goes as it becomes fully transparent.
        dropped->destroy(kPieceLife);
    }
}

void Hanging_Thread::update() {
    // A tap on a button is not a cut of the rope behind it.
    if (!sluice::Input::pressedThisFrame() || sluice::Input::pressTakenByUi()) return;
    auto* cam = sluice::Camera::main();
    auto* world = sluice::PhysicsWorld::find();
    if (!cam || !world) return;
    Vec2 touched = cam->screenToWorld(sluice::Input::position());
    // A zero direction makes this a test of the touched point, not a sweep.
    hit = world->raycast(touched, {0, 0}, 1, sluice::Layers::mask({"Rope"}));
    if (!hit.object) return;
    // Ropes are told apart by name: one touch cuts every rope whose pieces bear it.
    if (hit.object->name() != object().name()) return;
    if (ActionPerformedTutorialWork.hasSubscribers()) ActionPerformedTutorialWork.raise();
    if (auto* audio = Audio_Controller::Instance) audio->PerformAudio(audio->_ropeCut);
    DropCutPieces(touched);
    if (SceneObject* rope = object().parent()) rope->destroy();
}
